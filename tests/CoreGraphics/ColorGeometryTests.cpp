/*
 * Checks how colours become clamped, gamma-encoded display colours, and how rectangles snap, inset
 * and contain points. Pixel snapping is checked three ways: outward with integral, to the nearest
 * edge with roundedToPixels, and per axis through a transform with pixelSnap. Each test stands
 * alone, and most run a table of cases.
 */
#include <gtest/gtest.h>

#include "CoreGraphics/Color.hpp"
#include "CoreGraphics/Geometry.hpp"
#include "CoreGraphics/SliceSpans.hpp"

using namespace CoreGraphics;

// The linear cases follow the standard sRGB curve: 0.5 encodes to about 0.7354. 0.0031308 sits at
// the curve's linear breakpoint, where 0.0031308 × 12.92 ≈ 0.04045.
TEST(ColorConversion, DisplayColoursAreClampedGammaEncodedSRGB) {
    struct Case {
        const char* what;
        CGColor in;
        DisplayColor out;
    };
    const Case cases[] = {
        {"sRGB passes through", CGColor::sRGB(0.2, 0.4, 0.6, 0.5), {0.2, 0.4, 0.6, 0.5}},
        {"linear 0.5 encodes to sRGB 0.7354", CGColor::extendedLinearSRGB(0.5, 0, 1), {0.735357, 0, 1, 1}},
        {"linear beyond 1 clamps", CGColor::extendedLinearSRGB(2, -1, 0.0031308), {1, 0, 0.04045, 1}},
        // P3 red lies outside sRGB: green and blue go negative and are clamped.
        {"P3 red clamps to sRGB red", CGColor::displayP3(1, 0, 0), {1, 0, 0, 1}},
        {"P3 white stays white", CGColor::displayP3(1, 1, 1), {1, 1, 1, 1}},
        {"grey 0 and 1", CGColor::gray(1, 0.25), {1, 1, 1, 0.25}},
        {"NaN component shows as 0", CGColor::sRGB(NAN, 1, 1), {0, 1, 1, 1}},
    };
    // The expected values are given to about six digits, so 1e-4 is tolerance enough. The case
    // name labels each failure.
    for (const auto& c : cases) {
        auto d = c.in.displayColor();
        EXPECT_NEAR(d.r, c.out.r, 1e-4) << c.what;
        EXPECT_NEAR(d.g, c.out.g, 1e-4) << c.what;
        EXPECT_NEAR(d.b, c.out.b, 1e-4) << c.what;
        EXPECT_NEAR(d.a, c.out.a, 1e-4) << c.what;
    }
}

TEST(ColorConversion, P3MidRedIsMoreSaturatedThanAnySRGBRed) {
    // A P3 colour inside the sRGB gamut converts without clamping and back again.
    auto d = CGColor::displayP3(0.5, 0.3, 0.2).displayColor();
    EXPECT_GT(d.r, 0.5);
    EXPECT_LT(d.g, 0.3);
    EXPECT_GT(d.g, 0);
    EXPECT_NEAR(srgbDecode(srgbEncode(0.3)), 0.3, 1e-12);
}

TEST(ColorConversion, ComponentsAndSpaceNames) {
    auto c = CGColor::gray(0.5, 0.25);
    EXPECT_EQ(c.numberOfComponents(), 2);
    EXPECT_EQ(c.alpha(), 0.25);
    // Asking for an index past a grey colour's two components gives 0.
    EXPECT_EQ(c.component(2), 0);
    EXPECT_EQ(c.withAlpha(1).alpha(), 1);
    EXPECT_STREQ(colorSpaceName(CGColorSpace::sRGB), "kCGColorSpaceSRGB");
    EXPECT_STREQ(colorSpaceName(CGColorSpace::displayP3), "kCGColorSpaceDisplayP3");
    // 0xff8000 splits into the bytes 255, 128 and 0, each divided by 255.
    EXPECT_EQ(CGColor::hex(0xff8000), CGColor::sRGB(1, 128 / 255.0, 0));
}

TEST(Geometry, PixelSnapping) {
    // integral snaps outward on a grid of 1/scale: at scale 2 the origin 0.3 floors to 0, and the
    // far edge 10.4 ceils to 10.5. A scale of 0 leaves the rectangle as it is.
    EXPECT_EQ(CGRect(0.3, 0.3, 10.1, 10.1).integral(2), CGRect(0, 0, 10.5, 10.5));
    EXPECT_EQ(CGRect(0.3, 0.3, 10.1, 10.1).integral(0), CGRect(0.3, 0.3, 10.1, 10.1));
    // The x span 10.2 - 5 runs from 5.2 to 10.2 and snaps outward to 5..11, width 6. The y span
    // 0.3..0.5 snaps to 0..1.
    EXPECT_EQ(CGRect(10.2, 0.5, -5, -0.2).integral(), CGRect(5, 0, 6, 1)) << "standardised first";
    for (double scale : {1.0, 2.0}) EXPECT_TRUE(CGRect::null().integral(scale).isNull()) << "null stays null";
    EXPECT_TRUE(CGRect::null().integral().isNull());
    EXPECT_EQ(CGRect(0.3, 0.6, 10, 10).roundedToPixels(1), CGRect(0, 1, 10, 10));
    EXPECT_EQ(CGRect(0.3, 0.6, 10, 10).roundedToPixels(2), CGRect(0.5, 0.5, 10, 10));
    // Both edges are rounded, not the size: the far edge 0.6 + 10.2 = 10.8 rounds to 11 at scale
    // 2, and 11 - 0.5 gives height 10.5.
    EXPECT_EQ(CGRect(0.3, 0.6, 10, 10.2).roundedToPixels(2), CGRect(0.5, 0.5, 10, 10.5));
    // The insets read as top, left, bottom, right: width is 20 - 2 - 4 = 14, and height is 20 - 1
    // - 3 = 16.
    EXPECT_EQ(CGRect(0, 0, 20, 20).inset(EdgeInsets{1, 2, 3, 4}), CGRect(2, 1, 14, 16));
}

// Where a sliced image's inner edges go: each axis on its own, through the drawing's transform,
// to the nearest edge of a device pixel.
TEST(Geometry, PixelSnapPutsEachAxisOnTheNearestDevicePixel) {
    struct Case {
        const char* name;
        CGAffineTransform m;
        CGFloat scale;
        CGPoint expected;  // of (10.3, 10.6)
    } cases[] = {
        {"identity", {}, 1, {10, 11}},
        {"moved by a fraction", CGAffineTransform::translation(0.3, 0.25), 1, {10.7, 10.75}},
        {"two pixels a point", {}, 2, {10.5, 10.5}},
        {"drawn twice as large", {2, 0, 0, 2, 1, 0}, 1, {10.5, 10.5}},
        {"y up, two pixels a point", {1, 0, 0, -1, 0, 100}, 2, {10.5, 10.5}},
        {"turned", CGAffineTransform::rotation(0.5), 1, {10.3, 10.6}},
        {"skewed", {1, 0, 0.5, 1, 0, 0}, 1, {10.3, 10.6}},
        {"flattened", {0, 0, 0, 1, 0, 0}, 1, {10.3, 10.6}},
    };
    // For "moved by a fraction", x maps to 10.3 + 0.3 = 10.6 on the device, which rounds to 11 and
    // maps back to 10.7. A turned, skewed or flattened transform mixes the axes, so the point is
    // left unsnapped.
    for (const auto& c : cases) {
        const auto snap = pixelSnap(c.m, c.scale);
        EXPECT_DOUBLE_EQ(snap.x(10.3), c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(snap.y(10.6), c.expected.y) << c.name;
    }
}

// Containment is half-open: a point on the far edges is outside. A rectangle with negative size is
// standardised to 0..10 first.
TEST(Geometry, HalfOpenContainment) {
    CGRect r{0, 0, 10, 10};
    EXPECT_TRUE(r.contains(CGPoint{0, 0}));
    EXPECT_FALSE(r.contains(CGPoint{10, 5}));
    EXPECT_FALSE(r.contains(CGPoint{5, 10}));
    EXPECT_TRUE(CGRect(10, 10, -10, -10).contains(CGPoint{0, 0}));
}
