/*
 * Stores a texture as row-major float4 texels and makes each write, fill and rendered run look as
 * the pixel format would store it: 8-bit unorm is clamped and rounded, and half float overflows to
 * infinity. Every single-texel write and fill tells the observer first, through willChange().
 * Reads outside the texture give zero, and sample() blends the four nearest texels.
 */
#include "Metal/MTLTexture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Metal {

using shading::float2;
using shading::float4;

// Sizes are clamped to at least 1, so texels_ is never empty; the product is taken in size_t so
// large sizes do not overflow int.
MTLTexture::MTLTexture(const MTLTextureDescriptor& d)
    : width_(std::max(1, d.width)), height_(std::max(1, d.height)), format_(d.pixelFormat),
      texels_(std::size_t(width_) * std::size_t(height_)) {}

float4 MTLTexture::quantizeUnorm8(float4 v) {
    // With the default round-to-nearest-even mode, 0.5 becomes 127.5, rounds to 128 and is stored
    // as 128/255, about 0.502.
    auto q = [](float c) { return std::nearbyint(shading::saturate(c) * 255.0f) / 255.0f; };
    return {q(v.x), q(v.y), q(v.z), q(v.w)};
}

void MTLTexture::quantize(MTLPixelFormat format, float4* values, std::size_t count) {
    if (format == MTLPixelFormat::bgra8Unorm) {
        for (std::size_t i = 0; i < count; ++i) values[i] = quantizeUnorm8(values[i]);
        return;
    }
    // A texel's four channels side by side, as half() does them one by one; most runs have
    // nothing out of range, which a look tells without writing.
    static_assert(sizeof(float4) == sizeof(shading::lanes));
    const shading::lanes most = shading::splat(65504.0f), infinity = shading::splat(INFINITY);
    auto at = [&](std::size_t i) {
        shading::lanes v;
        std::memcpy(&v, static_cast<const void*>(&values[i]), sizeof v);
        return v;
    };
    shading::laneMask outside{};
    // A first pass only reads, ORing the lanes that exceed 65504; NaN compares false, so it
    // neither triggers the rewrite nor is changed by it.
    for (std::size_t i = 0; i < count; ++i) outside |= shading::absolute(at(i)) > most;
    if (!shading::any(outside)) return;
    for (std::size_t i = 0; i < count; ++i) {
        shading::lanes v = at(i);
        v = v > most ? infinity : (v < -most ? -infinity : v);
        std::memcpy(static_cast<void*>(&values[i]), &v, sizeof v);
    }
}

float4 MTLTexture::read(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return texels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

void MTLTexture::write(int x, int y, float4 value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Called before the texel changes, so the observer drops what it made from the old texels.
    willChange();
    texels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = quantize(format_, value);
}

void MTLTexture::fill(float4 value) {
    willChange();
    std::fill(texels_.begin(), texels_.end(), quantize(format_, value));
}

float4 MTLTexture::sample(float2 uv) const {
    // For width 4, uv.x 0.5 gives 1.5: x0 1, x1 2, tx 0.5; uv.x 1 gives 3.5, clamped to 3, and x1
    // stays 3, so the edge texel repeats.
    float fx = shading::clamp(uv.x * float(width_) - 0.5f, 0.0f, float(width_ - 1));
    float fy = shading::clamp(uv.y * float(height_) - 0.5f, 0.0f, float(height_ - 1));
    // Catches a NaN or infinite uv that survives the clamp, sending it to texel 0.
    if (!std::isfinite(fx)) fx = 0;
    if (!std::isfinite(fy)) fy = 0;
    int x0 = int(fx), y0 = int(fy);
    int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    float tx = fx - float(x0), ty = fy - float(y0);
    float4 top = shading::mix(read(x0, y0), read(x1, y0), tx);
    float4 bottom = shading::mix(read(x0, y1), read(x1, y1), tx);
    return shading::mix(top, bottom, ty);
}

}  // namespace Metal
