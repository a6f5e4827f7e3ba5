#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Metal/ShaderMath.hpp"

// Shader functions are C++ compiled into their module and registered by name; a bundle's
// library file says which of them the bundle's library holds (see MTLDevice::newDefaultLibrary).
namespace Metal {

class MTLTexture;

enum class MTLFunctionType : unsigned long { vertex = 1, fragment = 2, kernel = 3, visible = 5 };

// What one draw binds for one stage: inline bytes and buffers share the index space, as on
// the platform; textures have their own.
class ShaderArguments {
public:
    static constexpr int maxBufferBindings = 31;
    static constexpr int maxTextureBindings = 31;

    // The data bound at `index` viewed as T; nullptr when nothing is bound there or it is
    // shorter than a T (a shader then falls back instead of reading past the end).
    template <class T>
    const T* get(int index) const {
        if (index < 0 || index >= maxBufferBindings) return nullptr;
        const Binding& b = buffers_[std::size_t(index)];
        return b.data && b.length >= sizeof(T) ? static_cast<const T*>(b.data) : nullptr;
    }
    template <class T>
    T value(int index, T fallback) const {
        const T* p = get<T>(index);
        return p ? *p : fallback;
    }
    std::size_t length(int index) const {
        return index >= 0 && index < maxBufferBindings ? buffers_[std::size_t(index)].length : 0;
    }
    const MTLTexture* texture(int index) const {
        return index >= 0 && index < maxTextureBindings ? textures_[std::size_t(index)] : nullptr;
    }

    void bind(int index, const void* data, std::size_t length) {
        if (index >= 0 && index < maxBufferBindings) buffers_[std::size_t(index)] = {data, length};
    }
    void bindTexture(int index, const MTLTexture* texture) {
        if (index >= 0 && index < maxTextureBindings) textures_[std::size_t(index)] = texture;
    }

private:
    struct Binding {
        const void* data = nullptr;
        std::size_t length = 0;
    };
    std::array<Binding, maxBufferBindings> buffers_{};
    std::array<const MTLTexture*, maxTextureBindings> textures_{};
};

inline constexpr int kVaryingCount = 2;

// A vertex function's result: the clip-space position and values interpolated across the
// primitive for the fragment function.
struct VertexOut {
    shading::float4 position;
    std::array<shading::float4, kVaryingCount> varyings{};
};

// A fragment function's input: `position` is the pixel centre in framebuffer coordinates
// (origin top left, y down), as the platform's [[position]].
struct FragmentIn {
    shading::float4 position;
    std::array<shading::float4, kVaryingCount> varyings{};
};

// A run of pixels of one row that a primitive covers: pixels x ... x + count - 1 of row y
// (framebuffer coordinates, origin top left). The fragment stage shades a whole run in one
// call, so a shader can keep what a row shares and work on several pixels at once.
struct FragmentSpan {
    int x = 0, y = 0, count = 0;
    // Barycentric weights of the primitive's three vertices at the first pixel centre, and
    // their change from one pixel to the next.
    std::array<double, 3> weights{}, weightSteps{};
    std::array<const VertexOut*, 3> vertices{};

    // What a fragment function sees at pixel `i` of the run.
    FragmentIn at(int i) const {
        FragmentIn in;
        in.position = {float(double(x + i) + 0.5), float(double(y) + 0.5), 0.0f, 1.0f};
        if (!vertices[0] || !vertices[1] || !vertices[2]) return in;
        const float w0 = float(weights[0] + i * weightSteps[0]), w1 = float(weights[1] + i * weightSteps[1]),
                    w2 = float(weights[2] + i * weightSteps[2]);
        for (std::size_t k = 0; k < std::size_t(kVaryingCount); ++k)
            in.varyings[k] = vertices[0]->varyings[k] * w0 + vertices[1]->varyings[k] * w1 + vertices[2]->varyings[k] * w2;
        return in;
    }
};

using VertexFunction = VertexOut (*)(std::uint32_t vertexID, const ShaderArguments& arguments);
// One pixel's colour.
using FragmentFunction = shading::float4 (*)(const FragmentIn& in, const ShaderArguments& arguments);
// A run's colours, out[0] ... out[span.count - 1], each what the fragment function of the
// same shader gives for its pixel.
using FragmentSpanFunction = void (*)(const FragmentSpan& span, const ShaderArguments& arguments, shading::float4* out);

// A fragment shader: its function per pixel (what one pixel gets, as tests and tools ask) and
// per run (what the rasteriser calls).
struct FragmentShader {
    FragmentFunction pixel = nullptr;
    FragmentSpanFunction span = nullptr;
};

// Runs a fragment function over a run of pixels; the call is direct, so it inlines.
template <FragmentFunction F>
void shadeEachPixel(const FragmentSpan& span, const ShaderArguments& arguments, shading::float4* out) {
    for (int i = 0; i < span.count; ++i) out[i] = F(span.at(i), arguments);
}
// The shader of a function written per pixel:  Metal::RegisterShader r("name", Metal::eachPixel<&fn>);
template <FragmentFunction F>
inline constexpr FragmentShader eachPixel{F, &shadeEachPixel<F>};
// A colour effect (a "stitchable" function): the colour at `position` (points, top left)
// becomes the result; its arguments are bound at 0, 1, ... in the order given.
using ColorEffectFunction = shading::float4 (*)(shading::float2 position, shading::float4 color,
                                                const ShaderArguments& arguments);

struct ShaderFunctionEntry {
    std::string name;
    MTLFunctionType type;
    VertexFunction vertex = nullptr;
    FragmentFunction fragment = nullptr;
    FragmentSpanFunction fragmentSpan = nullptr;
    ColorEffectFunction colorEffect = nullptr;
};

// The process-wide table of compiled shader functions, filled by static registrars when
// their module loads. Thread-safe.
namespace ShaderFunctionRegistry {
void add(ShaderFunctionEntry entry);
std::optional<ShaderFunctionEntry> find(std::string_view name);
std::vector<std::string> names();
}  // namespace ShaderFunctionRegistry

// One static object per function:  static const Metal::RegisterShader r("name", &fn);
struct RegisterShader {
    RegisterShader(const char* name, VertexFunction fn);
    RegisterShader(const char* name, FragmentShader shader);
    RegisterShader(const char* name, ColorEffectFunction fn);
};

}  // namespace Metal
