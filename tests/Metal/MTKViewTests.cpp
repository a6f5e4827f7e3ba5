#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "AppKit/NSApplication.hpp"
#include "AppKit/NSColor.hpp"
#include "AppKit/NSWindow.hpp"
#include "CoreGraphics/CGImage.hpp"
#include "Foundation/NSError.hpp"
#include "Metal/MTLCommandQueue.hpp"
#include "Metal/ShaderFunction.hpp"
#include "Metal/MetalTestSupport.hpp"
#include "MetalKit/MTKTextureLoader.hpp"
#include "MetalKit/MTKView.hpp"
#include "QuartzCore/CAMetalLayer.hpp"

namespace {

using namespace MetalKit;
using CoreGraphics::CGSize;

// A delegate that clears the drawable to a colour and notes what it was told.
class ClearingDelegate : public MTKViewDelegate {
public:
    void mtkViewDrawableSizeWillChange(MTKView& view, CGSize size) override {
        sizes.push_back(size);
        sizeBeforeChange.push_back(view.drawableSize());
    }
    void drawInMTKView(MTKView& view) override {
        ++frames;
        frameSizes.push_back(view.drawableSize());
        auto pass = view.currentRenderPassDescriptor();
        if (!pass) return;
        pass->colorAttachments[0].clearColor = color;
        auto buffer = queue->commandBuffer();
        buffer->renderCommandEncoder(*pass)->endEncoding();
        if (auto d = view.currentDrawable()) buffer->present(d);
        buffer->commit();
    }
    std::shared_ptr<Metal::MTLCommandQueue> queue = Metal::MTLCreateSystemDefaultDevice()->newCommandQueue();
    Metal::MTLClearColor color{1, 0, 0, 1};
    int frames = 0;
    std::vector<CGSize> sizes, sizeBeforeChange, frameSizes;
};

class MetalViews : public MetalTest::MetalTest {
protected:
    void TearDown() override {
        AppKit::NSApplication::shared().resetForTesting();
        MetalTest::MetalTest::TearDown();
    }
    void SetUp() override {
        MetalTest::MetalTest::SetUp();
        // After the clock went virtual: the view's frame clock starts on it.
        view = MTKView::make({0, 0, 40, 30}, Metal::MTLCreateSystemDefaultDevice());
    }
    MTKView::Ptr view;
    std::shared_ptr<ClearingDelegate> delegate = std::make_shared<ClearingDelegate>();
};

// On the virtual clock one second is exactly as many frames as asked for, however it is cut
// up, and a paused view draws none.
TEST_F(MetalViews, FramesFollowThePreferredRateAndStopWhilePaused) {
    view->setDelegate(delegate);
    loop().advance(1.0);
    EXPECT_EQ(delegate->frames, 60);
    for (int i = 0; i < 7; ++i) loop().advance(1.0 / 7);
    EXPECT_EQ(delegate->frames, 120);
    view->setPaused(true);
    loop().advance(2.0);
    EXPECT_EQ(delegate->frames, 120);
    view->setPreferredFramesPerSecond(30);
    view->setPaused(false);
    loop().advance(1.0);
    EXPECT_EQ(delegate->frames, 150);
    EXPECT_EQ(view->framesDrawn(), 150u);
}

// In a window on screen that the desktop does not show (minimised, hidden) the view draws no
// frames, as a display link stops there; shown again, it goes on. A window never shown, or no
// window at all, does not stop it.
TEST_F(MetalViews, FramesStopWhileTheWindowIsNotShownOnTheDesktop) {
    view->setDelegate(delegate);
    auto window = AppKit::NSWindow::make({0, 0, 40, 30});
    window->contentView()->addSubview(view);
    loop().advance(0.5);
    EXPECT_EQ(delegate->frames, 30) << "in a window never shown";
    window->orderFront();
    window->setShownOnDesktop(false);
    loop().advance(1.0);
    EXPECT_EQ(delegate->frames, 30);
    EXPECT_FALSE(view->isPaused()) << "not paused: only not shown";
    window->setShownOnDesktop(true);
    loop().advance(1.0);
    EXPECT_EQ(delegate->frames, 90);
    window->setShownOnDesktop(false);
    view->removeFromSuperview();
    loop().advance(0.5);
    EXPECT_EQ(delegate->frames, 120) << "out of the window";
}

TEST_F(MetalViews, SetNeedsDisplayDrawsOneFrameEvenWhilePaused) {
    view->setDelegate(delegate);
    view->setPaused(true);
    view->setNeedsDisplay(true);
    drain();
    EXPECT_EQ(delegate->frames, 0);  // only with enableSetNeedsDisplay
    view->setEnableSetNeedsDisplay(true);
    view->setNeedsDisplay(true);
    view->setNeedsDisplay(true);
    drain();
    EXPECT_EQ(delegate->frames, 1);
}

// The drawable is the bounds at the layer's scale, and the delegate hears of a new size
// before it and before the next frame.
TEST_F(MetalViews, TheDrawableFollowsBoundsAndScale) {
    view->setDelegate(delegate);
    EXPECT_EQ(view->drawableSize(), (CGSize{40, 30}));
    view->layer()->setContentsScale(2);
    view->setFrameSize({50, 25});
    ASSERT_EQ(delegate->sizes.size(), 2u);
    EXPECT_EQ(delegate->sizes[0], (CGSize{80, 60}));
    EXPECT_EQ(delegate->sizeBeforeChange[0], (CGSize{40, 30}));
    EXPECT_EQ(delegate->sizes[1], (CGSize{100, 50}));
    view->draw();
    EXPECT_EQ(delegate->frameSizes.back(), (CGSize{100, 50}));
    view->setAutoResizeDrawable(false);
    view->setDrawableSize({7, 9});
    view->setFrameSize({10, 10});
    EXPECT_EQ(view->drawableSize(), (CGSize{7, 9}));
}

// A presented frame becomes the layer's contents and what the window shows.
TEST_F(MetalViews, APresentedFrameIsWhatTheWindowShows) {
    view->setDelegate(delegate);
    auto window = AppKit::NSWindow::make({0, 0, 40, 30});
    window->contentView()->addSubview(view);
    view->draw();
    auto contents = view->layer()->contents();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->argb(5, 5), 0xFFFF0000u);
    EXPECT_EQ(window->snapshot()->argb(20, 15), 0xFFFF0000u);
    // At the layer's opacity, over the window's background.
    window->setBackgroundColor(AppKit::NSColor::sRGB(0, 0, 0));
    view->layer()->setOpacity(0.5f);
    EXPECT_NEAR(int((window->snapshot()->argb(20, 15) >> 16) & 0xff), 128, 1);
}

TEST_F(MetalViews, WithoutDeviceOrDrawableThereIsNoPass) {
    auto bare = MTKView::make({0, 0, 10, 10}, nullptr);
    EXPECT_EQ(bare->currentRenderPassDescriptor(), nullptr);
    EXPECT_EQ(bare->currentDrawable(), nullptr);
    auto empty = MTKView::make({0, 0, 0, 10}, Metal::MTLCreateSystemDefaultDevice());
    EXPECT_EQ(empty->currentRenderPassDescriptor(), nullptr);
    MTKView::Testing::setDrawablesWithheld(true);
    EXPECT_NE(view->currentRenderPassDescriptor(), nullptr);
    EXPECT_EQ(view->currentDrawable(), nullptr);
    MTKView::Testing::setRenderPassDescriptorsWithheld(true);
    EXPECT_EQ(MTKView::make({0, 0, 10, 10}, Metal::MTLCreateSystemDefaultDevice())->currentRenderPassDescriptor(), nullptr);
}

// The layer takes a new window scale when its delegate agrees, and follows its view when it
// has none.
class ScaleDelegate : public QuartzCore::CALayerDelegate {
public:
    bool layerShouldInheritContentsScale(QuartzCore::CALayer&, CoreGraphics::CGFloat scale, Runtime::NSObject* window) override {
        asked.push_back(scale);
        sawWindow = window != nullptr;
        return answer;
    }
    bool answer = true, sawWindow = false;
    std::vector<double> asked;
};

TEST_F(MetalViews, WindowScaleReachesTheLayerThroughItsDelegate) {
    auto window = AppKit::NSWindow::make({0, 0, 40, 30});
    window->setBackingScaleFactor(2);
    window->contentView()->addSubview(view);
    EXPECT_EQ(view->layer()->contentsScale(), 2.0);
    EXPECT_EQ(view->drawableSize(), (CGSize{80, 60}));
    auto scales = std::make_shared<ScaleDelegate>();
    view->layer()->setDelegate(scales);
    window->setBackingScaleFactor(3);
    EXPECT_EQ(view->layer()->contentsScale(), 3.0);
    EXPECT_TRUE(scales->sawWindow);
    scales->answer = false;
    window->setBackingScaleFactor(1);
    EXPECT_EQ(view->layer()->contentsScale(), 3.0);
    view->layer()->setContentsScale(0);  // refused
    EXPECT_EQ(view->layer()->contentsScale(), 3.0);
}

// Linear half floats are gamma-encoded for display; wide-gamut reds are brought into sRGB.
TEST(MetalLayers, PresentedPixelsAreConvertedByColourSpace) {
    auto layer = QuartzCore::CAMetalLayer::make();
    Metal::MTLTexture t(Metal::MTLTextureDescriptor::texture2D(Metal::MTLPixelFormat::rgba16Float, 3, 1));
    t.write(0, 0, {0.5f, 0.0f, 2.0f, 1.0f});
    t.write(1, 0, {1.0f, 0.0f, 0.0f, 0.5f});
    t.write(2, 0, {NAN, -1.0f, 1.0f, 1.0f});
    layer->setColorspace(CoreGraphics::CGColorSpace::extendedLinearSRGB);
    auto image = layer->displayImage(t);
    EXPECT_EQ(image->argb(0, 0), 0xFFBC00FFu);
    EXPECT_EQ(image->argb(1, 0) >> 24, 128u);
    EXPECT_EQ(image->argb(2, 0), 0xFF0000FFu);
    layer->setColorspace(CoreGraphics::CGColorSpace::extendedLinearDisplayP3);
    EXPECT_EQ(layer->displayImage(t)->argb(1, 0) & 0xFFFFFF, 0xFF0000u);
    Metal::MTLTexture bytes(Metal::MTLTextureDescriptor::texture2D(Metal::MTLPixelFormat::bgra8Unorm, 1, 1));
    bytes.write(0, 0, {0.5f, 0.5f, 0.5f, 1});
    layer->setColorspace(std::nullopt);
    EXPECT_EQ(layer->displayImage(bytes)->argb(0, 0), 0xFF808080u);
}

// A texel on its own as the display shows it: premultiplied ARGB32, sRGB.
std::uint32_t displayPixel(Metal::shading::float4 c, bool linear, bool p3) {
    auto unit = [](float v) { return v > 0 ? (v < 1 ? v : 1) : 0; };  // NaN to 0
    auto encode = [&](float l) {
        const double v = std::floor(double(unit(l) * 4096 + 0.5f)) / 4096;
        const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        return std::uint32_t(std::lround(std::clamp(e, 0.0, 1.0) * 255));
    };
    auto byte = [&](float v) { return std::uint32_t(std::lround(double(unit(v) * 255))); };
    auto decode = [&](float v) {
        const float u = unit(v);
        return u <= 0.04045f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f);
    };
    std::uint32_t r, g, b;
    if (p3) {
        const float lr = linear ? c.x : decode(c.x), lg = linear ? c.y : decode(c.y), lb = linear ? c.z : decode(c.z);
        r = encode(1.2249401f * lr - 0.2249404f * lg);
        g = encode(-0.0420569f * lr + 1.0420571f * lg);
        b = encode(-0.0196376f * lr - 0.0786361f * lg + 1.0982735f * lb);
    } else if (linear) {
        r = encode(c.x), g = encode(c.y), b = encode(c.z);
    } else {
        r = byte(c.x), g = byte(c.y), b = byte(c.z);
    }
    const std::uint32_t a = byte(c.w);
    auto pm = [a](std::uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
}

// Texels are converted several at a time; each display pixel is still what its texel gives on
// its own, in every colour space, for values in and out of range, at the halves where bytes
// round, and in a last group that is not whole.
TEST(MetalLayers, EachDisplayPixelIsWhatItsTexelGivesOnItsOwn) {
    std::vector<float> values = {0.0f, -0.0f, -1.0f, 1.0f, 1.5f, 70000.0f, INFINITY, -INFINITY, NAN, 1e-9f, 0.0031f, 0.2f, 0.5f};
    for (int k = 0; k < 256; ++k) {  // about each half a byte away
        const float half = (float(k) + 0.5f) / 255.0f;
        values.insert(values.end(), {half, std::nextafter(half, 0.0f), std::nextafter(half, 1.0f), float(k) / 255.0f});
    }
    for (int k = 0; k <= 4096; k += 7) values.push_back((float(k) + 0.5f) / 4096.0f);
    const int width = 37, height = int((values.size() + width - 1) / width);
    struct Case {
        CoreGraphics::CGColorSpace space;
        bool linear, p3;
    } cases[] = {{CoreGraphics::CGColorSpace::sRGB, false, false},
                 {CoreGraphics::CGColorSpace::extendedLinearSRGB, true, false},
                 {CoreGraphics::CGColorSpace::displayP3, false, true},
                 {CoreGraphics::CGColorSpace::extendedLinearDisplayP3, true, true}};
    Metal::MTLTexture t(Metal::MTLTextureDescriptor::texture2D(Metal::MTLPixelFormat::rgba16Float, width, height));
    // Each channel walks the values at its own pace, so every value meets others.
    for (std::size_t i = 0; i < std::size_t(width * height); ++i) {
        auto at = [&](std::size_t step) { return values[(i * step) % values.size()]; };
        t.write(int(i % width), int(i / width), {at(1), at(7), at(13), i % 3 == 0 ? 1.0f : at(5)});
    }
    auto layer = QuartzCore::CAMetalLayer::make();
    for (const Case& c : cases) {
        layer->setColorspace(c.space);
        const auto image = layer->displayImage(t);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto texel = t.read(x, y);
                ASSERT_EQ(image->data()[y * width + x], displayPixel(texel, c.linear, c.p3))
                    << "at " << x << ", " << y << ": " << texel.x << " " << texel.y << " " << texel.z << " " << texel.w;
            }
    }
}

// A quad over the whole target, shaded with values a layer converts in every way: light below 0
// and past 1 across, another colour on each row, half transparent in every third column, and a
// green that each frame moves on (bytes at 0).
Metal::VertexOut layerTestQuad(std::uint32_t id, const Metal::ShaderArguments&) {
    Metal::VertexOut out;
    out.position = {id & 2 ? 1.0f : -1.0f, id & 1 ? 1.0f : -1.0f, 0, 1};
    return out;
}
Metal::shading::float4 layerTestColour(const Metal::FragmentIn& in, const Metal::ShaderArguments& arguments) {
    const float x = in.position.x, y = in.position.y;
    return {x / 700.0f - 0.2f, std::fmod(y + arguments.value(0, 0.0f), 97.0f) / 60.0f, 1.0f - x / 900.0f,
            int(x) % 3 == 0 ? 0.5f : 1.0f};
}
const Metal::RegisterShader layerQuadRegistration("layerTestQuad", &layerTestQuad);
const Metal::RegisterShader layerColourRegistration("layerTestColour", Metal::eachPixel<&layerTestColour>);

class PresentedDrawables : public MetalTest::MetalTest {
protected:
    // Large enough that several threads draw it, each converting the rows it finishes.
    static constexpr int width = 1024, height = 640;
    std::shared_ptr<Metal::MTLDevice> device = Metal::MTLDevice::make(4);
};

// A presented drawable shows its texture as each texel converts on its own: as the pass drew and
// converted it, band by band on the threads that drew it, or, when the texture changed afterwards
// or the colour space did, as it is then. A picture shown before stays as it was when its
// texture is drawn into again.
TEST_F(PresentedDrawables, ShowTheirTextureAsItIsThen) {
    using QuartzCore::CAMetalLayer;
    using CoreGraphics::CGColorSpace;
    struct Case {
        const char* what;
        std::function<void(CAMetalLayer&, Metal::MTLTexture&)> afterDrawing;
        bool p3;
    };
    const Case cases[] = {
        {"as drawn", [](CAMetalLayer&, Metal::MTLTexture&) {}, false},
        {"written afterwards", [](CAMetalLayer&, Metal::MTLTexture& t) { t.write(3, 4, {0.0f, 1.0f, 0.5f, 0.5f}); }, false},
        {"in another colour space", [](CAMetalLayer& l, Metal::MTLTexture&) { l.setColorspace(CGColorSpace::extendedLinearDisplayP3); },
         true},
    };
    auto library = device->newDefaultLibrary(*bundleWithLibrary("layers", "library Layers\nfunction layerTestQuad\nfunction layerTestColour\n"));
    Metal::MTLRenderPipelineDescriptor d;
    d.vertexFunction = library->newFunction("layerTestQuad");
    d.fragmentFunction = library->newFunction("layerTestColour");
    d.colorAttachments[0].pixelFormat = Metal::MTLPixelFormat::rgba16Float;
    auto pipeline = device->newRenderPipelineState(d);
    auto queue = device->newCommandQueue();
    // Draws frame `frame` into the next drawable and presents it, doing `between` first; the
    // texture drawn into, which the layer keeps (held here, it would never be drawn into again).
    auto draw = [&](CAMetalLayer& layer, float frame, const std::function<void(Metal::MTLTexture&)>& between) {
        auto drawable = layer.nextDrawable();
        Metal::MTLRenderPassDescriptor pass;
        pass.colorAttachments[0].texture = drawable->texture();
        pass.colorAttachments[0].loadAction = Metal::MTLLoadAction::clear;
        auto buffer = queue->commandBuffer();
        auto encoder = buffer->renderCommandEncoder(pass);
        encoder->setRenderPipelineState(pipeline);
        encoder->setFragmentBytes(&frame, sizeof frame, 0);
        encoder->drawPrimitives(Metal::MTLPrimitiveType::triangleStrip, 0, 4);
        encoder->endEncoding();
        buffer->commit();
        between(*drawable->texture());
        drawable->present();
        return drawable->texture().get();
    };
    // The first texel whose display pixel is not what it gives on its own.
    auto firstWrong = [](const CoreGraphics::CGImage& shown, const Metal::MTLTexture& t, bool p3) -> std::string {
        if (shown.width() != t.width() || shown.height() != t.height()) return "the size";
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                if (shown.data()[y * t.width() + x] != displayPixel(t.read(x, y), true, p3))
                    return std::to_string(x) + ", " + std::to_string(y);
        return "";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = CAMetalLayer::make();
        layer->setDevice(device);
        layer->setPixelFormat(Metal::MTLPixelFormat::rgba16Float);
        layer->setColorspace(CGColorSpace::extendedLinearSRGB);
        layer->setDrawableSize({double(width), double(height)});
        const auto first = draw(*layer, 0, [&](Metal::MTLTexture& t) { c.afterDrawing(*layer, t); });
        const auto shown = layer->contents();
        ASSERT_TRUE(shown);
        EXPECT_EQ(firstWrong(*shown, *first, c.p3), "");
        const CoreGraphics::CGImage kept = *shown;
        // Frames on, until the first texture is drawn into again.
        const Metal::MTLTexture* drawnInto = nullptr;
        for (int frame = 1; frame <= 3 && drawnInto != first; ++frame) {
            drawnInto = draw(*layer, float(frame), [](Metal::MTLTexture&) {});
            EXPECT_EQ(firstWrong(*layer->contents(), *drawnInto, c.p3), "") << "frame " << frame;
        }
        EXPECT_EQ(drawnInto, first);
        EXPECT_TRUE(*shown == kept) << "a picture shown before is left as it was";
    }
}

TEST_F(MetalViews, TheTextureLoaderReadsPNGFilesAndReportsMissingOnes) {
    const auto dir = std::filesystem::temp_directory_path() / ("mtk-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    CoreGraphics::CGImage image(3, 2);
    image.setPixel(2, 1, {1, 0.5, 0, 1});
    ASSERT_TRUE(image.writePNG((dir / "t.png").string()));
    MTKTextureLoader loader(Metal::MTLCreateSystemDefaultDevice());
    auto texture = loader.newTexture(Foundation::URL::fileURLWithPath((dir / "t.png").string()));
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->pixelFormat(), Metal::MTLPixelFormat::bgra8Unorm);
    EXPECT_NEAR(texture->read(2, 1).y, 0.5f, 0.01f);
    EXPECT_THROW(loader.newTexture(Foundation::URL::fileURLWithPath((dir / "none.png").string())), Foundation::NSError);
    auto bundle = bundleWithLibrary("loader", "");
    EXPECT_THROW(loader.newTexture("no-such-image", 1, *bundle), Foundation::NSError);
    std::filesystem::remove_all(dir);
}

}  // namespace
