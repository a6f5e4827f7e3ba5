#include "QuartzCore/CAMetalLayer.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QuartzCore {

using CoreGraphics::CGColorSpace;
using Metal::shading::float4;

namespace {

// Linear light in 0...1 to 8-bit sRGB, by table.
constexpr int kTableSize = 4096;
const std::array<std::uint8_t, kTableSize + 1>& encodeTable() {
    static const auto table = [] {
        std::array<std::uint8_t, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            double v = double(i) / kTableSize;
            double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
            t[std::size_t(i)] = std::uint8_t(std::lround(std::clamp(e, 0.0, 1.0) * 255));
        }
        return t;
    }();
    return table;
}

using Metal::shading::laneMask;
using Metal::shading::lanes;
constexpr int kLanes = Metal::shading::kLanes;

// To 0...1, a NaN to 0: c > 0 ? (c < 1 ? c : 1) : 0, which SSE's max and min give as they are.
lanes unit(lanes c) {
#if defined(__SSE2__)
    return _mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), _mm_set1_ps(1.0f));
#else
    return c > 0.0f ? (c < 1.0f ? c : Metal::shading::splat(1.0f)) : lanes{};
#endif
}
// Where linear light in 0...1 is in the table.
laneMask tableIndex(lanes linear) { return __builtin_convertvector(unit(linear) * float(kTableSize) + 0.5f, laneMask); }
// 0...1 to 0...255, rounded half up (lround's value): the whole part plus one from a half
// up, exact where adding the half as a float may round.
laneMask bytes(lanes u) {
    const lanes scaled = unit(u) * 255.0f;
    const laneMask whole = __builtin_convertvector(scaled, laneMask);
    return whole - (scaled - __builtin_convertvector(whole, lanes) >= 0.5f);
}
// sRGB-encoded 0...1 to linear, for the P3 matrix.
lanes decode(lanes c) {
    const lanes u = unit(c);
    lanes out{};
    for (int k = 0; k < kLanes; ++k) out[k] = u[k] <= 0.04045f ? u[k] / 12.92f : std::pow((u[k] + 0.055f) / 1.055f, 2.4f);
    return out;
}

// How a layer turns texels into display pixels.
struct DisplayEncoding {
    bool linear = false;  // linear light, encoded by table; else already sRGB-encoded
    bool p3 = false;      // Display P3 primaries, converted to sRGB's
    friend bool operator==(const DisplayEncoding&, const DisplayEncoding&) = default;
};

DisplayEncoding displayEncoding(Metal::MTLPixelFormat format, const std::optional<CGColorSpace>& colorspace) {
    const bool halfFloat = format == Metal::MTLPixelFormat::rgba16Float;
    const CGColorSpace space = colorspace.value_or(halfFloat ? CGColorSpace::extendedLinearSRGB : CGColorSpace::sRGB);
    return {space == CGColorSpace::extendedLinearSRGB || space == CGColorSpace::extendedLinearDisplayP3,
            space == CGColorSpace::extendedLinearDisplayP3 || space == CGColorSpace::displayP3};
}

// Four pixels to premultiplied ARGB32 display pixels.
[[gnu::always_inline]] inline void encodeFour(const Metal::shading::float4Lanes& c, std::uint32_t* out, DisplayEncoding e) {
    // Table indices for linear light, bytes for encoded values.
    laneMask r, g, b;
    if (e.p3) {
        const lanes lr = e.linear ? c.x : decode(c.x), lg = e.linear ? c.y : decode(c.y), lb = e.linear ? c.z : decode(c.z);
        r = tableIndex(1.2249401f * lr - 0.2249404f * lg);
        g = tableIndex(-0.0420569f * lr + 1.0420571f * lg);
        b = tableIndex(-0.0196376f * lr - 0.0786361f * lg + 1.0982735f * lb);
    } else if (e.linear) {
        r = tableIndex(c.x), g = tableIndex(c.y), b = tableIndex(c.z);
    } else {
        r = bytes(c.x), g = bytes(c.y), b = bytes(c.z);
    }
    const laneMask a = bytes(c.w);
    std::int32_t rgba[4][kLanes];
    std::memcpy(rgba[0], &r, sizeof r), std::memcpy(rgba[1], &g, sizeof g), std::memcpy(rgba[2], &b, sizeof b),
        std::memcpy(rgba[3], &a, sizeof a);
    const auto& table = encodeTable();
    const bool lookUp = e.linear || e.p3;
#pragma GCC unroll 4
    for (int k = 0; k < kLanes; ++k) {
        std::uint32_t rk = std::uint32_t(rgba[0][k]), gk = std::uint32_t(rgba[1][k]), bk = std::uint32_t(rgba[2][k]);
        if (lookUp) rk = table[rk], gk = table[gk], bk = table[bk];
        // Premultiplied; an opaque pixel is as it is.
        const std::uint32_t alpha = std::uint32_t(rgba[3][k]);
        if (alpha != 255) {
            auto pm = [alpha](std::uint32_t v) { return (v * alpha + 127) / 255; };
            rk = pm(rk), gk = pm(gk), bk = pm(bk);
        }
        out[k] = (alpha << 24) | (rk << 16) | (gk << 8) | bk;
    }
}

// `count` texels to premultiplied ARGB32 display pixels.
void encode(const float4* texels, std::size_t count, std::uint32_t* out, DisplayEncoding e) {
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) encodeFour(Metal::shading::loadPixels(texels + i), out + i, e);
    if (i < count) {
        float4 last[kLanes]{};
        std::uint32_t pixels[kLanes];
        std::copy(texels + i, texels + count, last);
        encodeFour(Metal::shading::loadPixels(last), pixels, e);
        std::copy(pixels, pixels + (count - i), out + i);
    }
}

}  // namespace

// The display pixels of one drawable's texture, made band by band as a render pass finishes
// rows, on the thread that drew them, so they are read while still in its cache.
class CAMetalLayer::DisplayCopy : public Metal::MTLTextureObserver {
public:
    // How rows are converted as passes finish them, from now on. Main thread, before the
    // texture is drawn into.
    void convertBy(DisplayEncoding encoding) { encoding_ = encoding; }

    void textureWillChange(const Metal::MTLTexture& texture) override {
        finishedRows_ = 0;
        // A picture handed out is never changed: one someone still holds is left to them.
        if (!image_ || image_.use_count() > 1 || image_->width() != texture.width() || image_->height() != texture.height())
            image_ = CoreGraphics::CGImage::make(texture.width(), texture.height());
    }
    void rowsFinished(const Metal::MTLTexture& texture, int first, int end) override {
        const std::size_t from = std::size_t(first) * std::size_t(texture.width());
        encode(texture.texels().data() + from, std::size_t(end - first) * std::size_t(texture.width()), image_->data() + from, encoding_);
        finishedRows_.fetch_add(end - first, std::memory_order_relaxed);
    }

    // The texture as display pixels in `e`: made as it was drawn, or now.
    std::shared_ptr<CoreGraphics::CGImage> image(const Metal::MTLTexture& texture, DisplayEncoding e) {
        if (finishedRows_.load(std::memory_order_relaxed) == texture.height() && encoding_ == e && image_) return image_;
        textureWillChange(texture);
        encoding_ = e;
        encode(texture.texels().data(), texture.texels().size(), image_->data(), e);
        finishedRows_ = texture.height();
        return image_;
    }

private:
    DisplayEncoding encoding_;
    std::shared_ptr<CoreGraphics::CGImage> image_;
    std::atomic<int> finishedRows_{0};
};

CAMetalLayer::~CAMetalLayer() = default;

std::shared_ptr<CAMetalDrawable> CAMetalLayer::nextDrawable() {
    int w = int(std::lround(drawableSize_.width)), h = int(std::lround(drawableSize_.height));
    if (!device_ || w <= 0 || h <= 0) return nullptr;
    const Drawable* found = nullptr;
    for (const auto& d : drawables_) {
        if (d.texture.use_count() == 1 && d.texture->width() == w && d.texture->height() == h && d.texture->pixelFormat() == pixelFormat_) {
            found = &d;
            break;
        }
    }
    if (!found) {
        auto texture = device_->newTexture(Metal::MTLTextureDescriptor::texture2D(pixelFormat_, w, h));
        if (!texture) return nullptr;
        auto copy = std::make_shared<DisplayCopy>();
        texture->setObserver(copy);
        // Keep a few; older ones go once their users let go.
        if (drawables_.size() >= 3) drawables_.erase(drawables_.begin());
        drawables_.push_back({texture, copy});
        found = &drawables_.back();
    }
    found->copy->convertBy(displayEncoding(pixelFormat_, colorspace_));
    return std::make_shared<CAMetalDrawable>(found->texture, sharedAs<CAMetalLayer>());
}

std::shared_ptr<CoreGraphics::CGImage> CAMetalLayer::displayImage(const Metal::MTLTexture& texture) const {
    auto image = CoreGraphics::CGImage::make(texture.width(), texture.height());
    encode(texture.texels().data(), texture.texels().size(), image->data(), displayEncoding(texture.pixelFormat(), colorspace_));
    return image;
}

std::shared_ptr<CoreGraphics::CGImage> CAMetalLayer::presentedImage(const Metal::MTLTexture& texture) {
    for (const auto& d : drawables_)
        if (d.texture.get() == &texture) return d.copy->image(texture, displayEncoding(texture.pixelFormat(), colorspace_));
    return displayImage(texture);
}

void CAMetalDrawable::present() {
    if (presented_) return;
    presented_ = true;
    if (auto layer = layer_.lock()) layer->setContents(layer->presentedImage(*texture_));
}

}  // namespace QuartzCore
