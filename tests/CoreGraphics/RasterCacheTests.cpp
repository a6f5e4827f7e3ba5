#include <gtest/gtest.h>

#include <functional>

#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/RasterCache.hpp"
#include "CoreGraphics/RasterPlayer.hpp"

using namespace CoreGraphics;

namespace {

// A small scene: a background, a rounded shape, a stroked ring, text and a picture, clipped;
// each argument varies one part of it.
struct Scene {
    CGColor shape = CGColor::sRGB(0.2, 0.6, 0.9);
    std::string label = "12.0 MS";
    CGFloat pictureX = 70;
    CGFloat clipInset = 0;
    bool notchedClip = false;  // the same extents, a corner cut out
    CGFloat layerAlpha = 1;
    bool shadow = false;
    bool background = true;  // else the picture is transparent where nothing paints

    DisplayList draw(CGSize size, bool flipped) const {
        static const ImageRef picture = [] {
            CGContext art({12, 12}, true, 2);
            art.setFillColor(CGColor::sRGB(0.9, 0.4, 0.1));
            art.fill(CGPath::ellipse({1, 1, 10, 10}));
            return art.makeImageAsset("dot");
        }();
        CGContext ctx(size, flipped, 1);
        if (background) {
            ctx.setFillColor(CGColor::gray(0.15));
            ctx.fill(CGRect{{0, 0}, size});
        }
        ctx.saveGState();
        const CGRect clip = CGRect{{clipInset, clipInset}, size}.insetBy(clipInset, clipInset);
        if (notchedClip) {
            CGPath notched;
            notched.move({clip.minX() + 20, clip.minY()});
            for (CGPoint p : {CGPoint{clip.maxX(), clip.minY()}, CGPoint{clip.maxX(), clip.maxY()}, CGPoint{clip.minX(), clip.maxY()},
                              CGPoint{clip.minX(), clip.minY() + 20}, CGPoint{clip.minX() + 20, clip.minY() + 20}})
                notched.addLine(p);
            notched.closeSubpath();
            ctx.clip(notched);
        } else {
            ctx.clip(clip);
        }
        if (layerAlpha < 1 || shadow)
            ctx.beginTransparencyLayer(layerAlpha, shadow ? std::optional(Shadow{{2, 2}, 3, CGColor::black()}) : std::nullopt);
        ctx.setFillColor(shape);
        ctx.fill(CGPath::roundedRect({8, 8, 40, 24}, 6));
        if (layerAlpha < 1 || shadow) ctx.endTransparencyLayer();
        ctx.setStrokeColor(CGColor::white());
        ctx.setLineWidth(3);
        ctx.stroke(CGPath::ellipse({60, 30, 30, 30}));
        ctx.drawText(AttributedText(label, Font::system(11), CGColor::white()), {8, 40, 50, 16});
        ctx.draw(picture, {pictureX, 6, 12, 12});
        ctx.restoreGState();
        return ctx.takeDisplayList();
    }
};

std::size_t pixelsDrawn(const RasterCache& cache) {
    double n = 0;
    for (const CGRect& r : cache.lastDrawn()) n += r.width() * r.height();
    return std::size_t(n);
}

}  // namespace

// Frame after frame, the cached picture is the one drawn afresh, bit for bit, whatever changed;
// a change in one place draws only near it, in either orientation and at either scale.
TEST(RasterCache, EachFrameIsTheFreshPictureAndSmallChangesDrawOnlyWhereTheyPaint) {
    const CGSize size{100, 64};
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool drawsAll;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"a fill's colour", [](Scene& s) { s.shape = CGColor::sRGB(0.9, 0.2, 0.3); }, false},
        {"a text", [](Scene& s) { s.label = "12.5 MS"; }, false},
        {"a picture's place", [](Scene& s) { s.pictureX = 40; }, false},
        {"a clip", [](Scene& s) { s.clipInset = 10; }, true},
        {"a layer", [](Scene& s) { s.layerAlpha = 0.5; }, true},
    };
    for (bool flipped : {true, false})
        for (CGFloat scale : {1.0, 2.0})
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.what << (flipped ? " y-down @" : " y-up @") << scale);
                RasterCache cache;
                Scene scene;
                const auto first = cache.render(scene.draw(size, flipped), size, scale, flipped);
                const auto firstCopy = *first;
                c.change(scene);
                const DisplayList next = scene.draw(size, flipped);
                const auto second = cache.render(next, size, scale, flipped);
                EXPECT_TRUE(*second == *RasterPlayer::render(next, size, scale, flipped));
                EXPECT_TRUE(*first == firstCopy) << "a picture handed out never changes";
                const std::size_t whole = std::size_t(size.width * size.height * scale * scale);
                if (c.drawsAll) {
                    EXPECT_EQ(pixelsDrawn(cache), whole);
                } else {
                    EXPECT_LT(pixelsDrawn(cache), whole / 3);
                }
            }
}

// A shadow is made from the whole layer: a change that reaches a layer's content or its pixels
// draws the layer again whole, with its shadow; one elsewhere draws only where it paints. Either
// way the picture is the one drawn afresh, at the picture's edges too.
TEST(RasterCache, ShadowedLayersAreDrawnWholeWhereAChangeReachesThem) {
    const CGSize size{100, 64};
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::size_t atLeast, below;  // pixels drawn
    };
    // The shadowed shape with its shadow is about 57 x 37 pixels.
    const Case cases[] = {
        {"a picture away from the layer", [](Scene& s) { s.pictureX = 80; }, 1, 1000},
        {"the layer's shape", [](Scene& s) { s.shape = CGColor::sRGB(0.9, 0.2, 0.3); }, 2000, 3000},
        {"a picture into its shadow", [](Scene& s) { s.pictureX = 44; }, 2000, 3400},
    };
    for (bool flipped : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (flipped ? " y-down" : " y-up"));
            RasterCache cache;
            Scene scene;
            scene.shadow = true;
            cache.render(scene.draw(size, flipped), size, 1, flipped);
            c.change(scene);
            const DisplayList next = scene.draw(size, flipped);
            EXPECT_TRUE(*cache.render(next, size, 1, flipped) == *RasterPlayer::render(next, size, 1, flipped));
            EXPECT_GE(pixelsDrawn(cache), c.atLeast);
            EXPECT_LT(pixelsDrawn(cache), c.below);
        }
}

// What a layer draws does not change when only something next to it does: drawn again because a
// change reaches its pixels, it is composited from the picture and shadow kept from the frame
// before, to the same pixels; a change of its own, or of where it is drawn or what clips it,
// draws it afresh.
TEST(RasterCache, ALayerOnlyAChangeNearItReachesIsCompositedFromItsKeptPicture) {
    const CGSize size{100, 64};
    struct Frame {
        const char* what;
        std::function<void(Scene&)> change;
        std::size_t drawn, reused;  // layers, this frame
    };
    const Frame frames[] = {
        {"a picture into its shadow", [](Scene& s) { s.pictureX = 44; }, 1, 0},
        {"the picture moved on", [](Scene& s) { s.pictureX = 46; }, 0, 1},
        {"and on", [](Scene& s) { s.pictureX = 48; }, 0, 1},
        {"the layer's own shape", [](Scene& s) { s.shape = CGColor::sRGB(0.9, 0.2, 0.3); }, 1, 0},
        {"the picture once more", [](Scene& s) { s.pictureX = 44; }, 0, 1},
        // A changed clip draws the whole picture, which keeps no picture of a layer.
        {"a clip of the same extents that cuts the layer", [](Scene& s) { s.notchedClip = true; }, 0, 0},
        {"the picture under the new clip", [](Scene& s) { s.pictureX = 46; }, 1, 0},
        {"and on under it", [](Scene& s) { s.pictureX = 48; }, 0, 1},
    };
    for (bool flipped : {true, false})
        for (CGFloat scale : {1.0, 2.0}) {
            RasterCache cache;
            Scene scene;
            scene.shadow = true;
            cache.render(scene.draw(size, flipped), size, scale, flipped);
            for (const auto& f : frames) {
                SCOPED_TRACE(testing::Message() << f.what << (flipped ? " y-down @" : " y-up @") << scale);
                const std::size_t drawnBefore = cache.layerPictures().drawn(), reusedBefore = cache.layerPictures().reused();
                f.change(scene);
                const DisplayList next = scene.draw(size, flipped);
                EXPECT_TRUE(*cache.render(next, size, scale, flipped) == *RasterPlayer::render(next, size, scale, flipped));
                EXPECT_EQ(cache.layerPictures().drawn() - drawnBefore, f.drawn);
                EXPECT_EQ(cache.layerPictures().reused() - reusedBefore, f.reused);
            }
        }
}

// Where nothing paints, a picture stays transparent, frame after frame: a part drawn again is
// drawn on nothing, not on what the part drawn before it left (a translucent shape, changed
// again and again where nothing lies under it).
TEST(RasterCache, APartDrawnAgainIsDrawnOnNothing) {
    const CGSize size{100, 64};
    for (bool flipped : {true, false})
        for (CGFloat scale : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << (flipped ? "y-down @" : "y-up @") << scale);
            RasterCache cache;
            Scene scene;
            scene.background = false;
            cache.render(scene.draw(size, flipped), size, scale, flipped);
            for (int frame = 1; frame <= 3; ++frame) {
                scene.shape = CGColor::sRGB(0.2 * frame, 0.6, 0.9, 0.5);
                const DisplayList next = scene.draw(size, flipped);
                EXPECT_TRUE(*cache.render(next, size, scale, flipped) == *RasterPlayer::render(next, size, scale, flipped)) << frame;
                EXPECT_LT(pixelsDrawn(cache), std::size_t(size.width * size.height * scale * scale / 3)) << "drawn in part";
            }
        }
}

// A different size, scale or orientation starts afresh.
TEST(RasterCache, ANewShapeOfPictureStartsAfresh) {
    RasterCache cache;
    Scene scene;
    cache.render(scene.draw({100, 64}, true), {100, 64}, 1, true);
    for (auto [size, scale, flipped] : {std::tuple{CGSize{120, 64}, 1.0, true}, std::tuple{CGSize{120, 64}, 2.0, true},
                                        std::tuple{CGSize{120, 64}, 2.0, false}}) {
        const DisplayList list = scene.draw(size, flipped);
        const auto image = cache.render(list, size, scale, flipped);
        EXPECT_TRUE(*image == *RasterPlayer::render(list, size, scale, flipped));
        EXPECT_EQ(pixelsDrawn(cache), std::size_t(size.width * size.height * scale * scale));
    }
}
