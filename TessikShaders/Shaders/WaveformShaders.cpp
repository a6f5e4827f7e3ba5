// The header art: a few layered, breathing waveforms glowing over a deep gradient. Inputs:
// size (fragment bytes 0, two floats, pixels), seed (1, uint) and time (2, float, seconds).
// Colours are linear extended sRGB; the cores may go past 1 and saturate to white.
#include <algorithm>
#include <array>
#include <vector>

#include "Metal/ShaderFunction.hpp"
#include "TessikShaders/Shaders/QuadVertex.hpp"

namespace TessikShaders::Shaders {
namespace {

using namespace Metal::shading;

struct Layer {
    float3 color;
    float frequency1, frequency2;  // cycles across the width
    float speed1, speed2;          // radians per second
    float amplitude;               // of the height
    float inverseReach;            // 1 / how far the glowing core reaches, of the height
};

constexpr int kLayerCount = 4;
constexpr Layer kLayers[kLayerCount] = {
    {{0.02f, 0.42f, 1.00f}, 2.1f, 5.3f, 0.90f, -1.7f, 0.16f, 1.0f / 0.030f},
    {{0.85f, 0.06f, 0.62f}, 3.4f, 7.9f, -1.25f, 2.3f, 0.12f, 1.0f / 0.024f},
    {{0.38f, 0.16f, 1.00f}, 1.3f, 4.1f, 0.55f, -0.95f, 0.20f, 1.0f / 0.036f},
    {{0.05f, 0.85f, 0.62f}, 4.7f, 9.6f, 1.60f, -2.8f, 0.07f, 1.0f / 0.020f},
};
constexpr float kTwoPi = 6.283185307f;
// The halo reaches an eighth of the height from a line, further than any core.
constexpr float kHaloFalloff = 8.0f;
static_assert(std::all_of(std::begin(kLayers), std::end(kLayers), [](const Layer& L) { return L.inverseReach >= kHaloFalloff; }));

struct Inputs {
    float2 size;
    std::uint32_t seed;
    float time;
    bool valid;
};

Inputs inputs(const Metal::ShaderArguments& arguments) {
    const float2 size = arguments.value<float2>(0, float2(1.0f));
    return {size, arguments.value<std::uint32_t>(1, 0u), arguments.value<float>(2, 0.0f),
            size.x > 0.0f && size.y > 0.0f && size.x < 65536.0f};
}

// Where each layer's line crosses a column (of the height, from the centre), at the column's
// pixel centre. It depends on the column and the frame only, so each rasterising thread works
// out a frame's columns once and keeps them: every row reads them back. One list per layer,
// so neighbouring columns sit side by side.
struct ColumnCache {
    float2 size{0.0f};
    std::uint32_t seed = 0;
    float time = -1.0f;
    std::array<std::vector<float>, kLayerCount> waves;

    static ColumnCache& forThisThread(const Inputs& in) {
        thread_local ColumnCache cache;
        if (in.size.x != cache.size.x || in.size.y != cache.size.y || in.seed != cache.seed || in.time != cache.time)
            cache.fill(in);
        return cache;
    }

    std::size_t columns() const { return waves[0].size(); }
    // Pixels past the width read the last column.
    std::size_t clamped(int column) const { return std::size_t(std::clamp(column, 0, int(columns()) - 1)); }

private:
    void fill(const Inputs& in) {
        size = in.size, seed = in.seed, time = in.time;
        const std::size_t n = std::size_t(in.size.x) + 1;
        for (auto& layer : waves) layer.resize(n);
        // Each layer's phase and breathing are the frame's; the rest the column's.
        float phase[kLayerCount], breathe[kLayerCount];
        for (int i = 0; i < kLayerCount; ++i) {
            phase[i] = hash01(seed * 4u + std::uint32_t(i)) * kTwoPi;
            breathe[i] = 0.7f + 0.3f * fastSin(time * (0.35f + 0.11f * float(i)) + phase[i]);
        }
        for (std::size_t c = 0; c < n; ++c) {
            const float x = float(double(c) + 0.5) / in.size.x;
            // Waves fade in from the edges of the view.
            const float taper = fastSin(3.14159265f * x);
            const float envelope = 0.25f + 0.75f * taper * taper;
            for (int i = 0; i < kLayerCount; ++i) {
                const Layer& L = kLayers[i];
                waves[std::size_t(i)][c] = L.amplitude * breathe[i] * envelope *
                                           (0.62f * fastSin(kTwoPi * L.frequency1 * x + L.speed1 * time + phase[i]) +
                                            0.38f * fastSin(kTwoPi * L.frequency2 * x + L.speed2 * time - phase[i]));
            }
        }
    }
};

// What every pixel of a row shares.
struct Row {
    float3 ground;  // the gradient and the band around the centre line
    float centre;   // of the height, from the centre line
};

Row rowAt(float positionY, const Inputs& in) {
    const float y = positionY / in.size.y;
    // Night-blue at the top to violet-black at the bottom, lighter around the centre line.
    float3 color = mix(float3(0.004f, 0.006f, 0.022f), float3(0.016f, 0.004f, 0.030f), y);
    const float centre = y - 0.5f;
    const float band = saturate(1.0f - 6.0f * centre * centre);
    color += float3(0.010f, 0.012f, 0.040f) * band;
    return {color, centre};
}

// The colour of one pixel (V = float) or of a few side by side (V = lanes), from its row, its
// place across (0...1) and where each layer's line crosses its column. One text for both, so
// a run shades every pixel to the bits the per-pixel function gives it.
template <class V>
struct Colour {
    V r, g, b;
};

// 1 - d * k, down to 0 at reach 1 / k: saturate(1 - d * k), whose upper bound never bites for
// d, k >= 0.
template <class V>
V falloff(V d, float k) {
    const V v = 1.0f - d * k;
    return v < 0.0f ? V{} : v;
}

template <class V>
Colour<V> shade(const Row& row, V x, const V (&waves)[kLayerCount]) {
    V r = row.ground.x + V{}, g = row.ground.y + V{}, b = row.ground.z + V{};
#pragma GCC unroll 4
    for (int i = 0; i < kLayerCount; ++i) {
        const Layer& L = kLayers[i];
        // Polynomial falloffs instead of divisions: the core within a few widths of the line,
        // the halo within an eighth of the height.
        const V d = absolute(row.centre - waves[i]);
        const V h = falloff(d, kHaloFalloff);
        // Beyond the halo the core is dark too: the line adds nothing (exactly 0) here.
        if (!any(h > 0.0f)) continue;
        const V c = falloff(d, L.inverseReach);
        const V c2 = c * c;
        const V glow = c2 * c2 * c2 * 1.5f + h * h * h * 0.22f;
        r = r + L.color.x * glow;
        g = g + L.color.y * glow;
        b = b + L.color.z * glow;
    }
    // A soft vignette keeps the corners dark behind the window's title.
    const V vx = x - 0.5f;
    const V vignette = saturate(1.0f - 1.1f * (vx * vx + row.centre * row.centre));
    return {r * vignette, g * vignette, b * vignette};
}

float4 waveformFragment(const Metal::FragmentIn& in, const Metal::ShaderArguments& arguments) {
    const Inputs frame = inputs(arguments);
    if (!frame.valid) return {0, 0, 0, 1};
    const ColumnCache& cache = ColumnCache::forThisThread(frame);
    const std::size_t column = cache.clamped(int(in.position.x));
    float waves[kLayerCount];
    for (int i = 0; i < kLayerCount; ++i) waves[i] = cache.waves[std::size_t(i)][column];
    const Colour<float> c = shade(rowAt(in.position.y, frame), in.position.x / frame.size.x, waves);
    return {c.r, c.g, c.b, 1.0f};
}

void waveformSpan(const Metal::FragmentSpan& span, const Metal::ShaderArguments& arguments, float4* out) {
    const Inputs frame = inputs(arguments);
    if (!frame.valid) {
        std::fill(out, out + span.count, float4(0, 0, 0, 1));
        return;
    }
    const ColumnCache& cache = ColumnCache::forThisThread(frame);
    const Row row = rowAt(float(double(span.y) + 0.5), frame);
    int i = 0;
    // Whole groups of lanes within the cached columns, then one pixel at a time.
    const float* columns[kLayerCount];
    for (int k = 0; k < kLayerCount; ++k) columns[k] = cache.waves[std::size_t(k)].data() + span.x;
    const int grouped = std::min(span.count, int(cache.columns()) - span.x);
    for (; i + kLanes <= grouped; i += kLanes) {
        lanes waves[kLayerCount];
        for (int k = 0; k < kLayerCount; ++k) waves[k] = load(columns[k] + i);
        const Colour<lanes> c = shade(row, ramp(float(span.x + i) + 0.5f) / frame.size.x, waves);
        storePixels({c.r, c.g, c.b, splat(1.0f)}, out + i);
    }
    for (; i < span.count; ++i) {
        const std::size_t column = cache.clamped(span.x + i);
        float waves[kLayerCount];
        for (int k = 0; k < kLayerCount; ++k) waves[k] = cache.waves[std::size_t(k)][column];
        const Colour<float> c = shade(row, (float(span.x + i) + 0.5f) / frame.size.x, waves);
        out[i] = {c.r, c.g, c.b, 1.0f};
    }
}

const Metal::RegisterShader vertexRegistration("audioWaveformVertexShader", &quadVertex);
const Metal::RegisterShader fragmentRegistration("audioWaveformFragmentShader", Metal::FragmentShader{&waveformFragment, &waveformSpan});

}  // namespace
}  // namespace TessikShaders::Shaders
