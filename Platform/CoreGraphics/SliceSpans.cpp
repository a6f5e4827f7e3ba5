/*
 * Splits one axis of a sliced image into source and destination spans for its caps and middle, and
 * builds per-axis functions that round a coordinate to a device pixel edge, of the shape
 * sliceSpans takes as `snap`.
 */
#include "CoreGraphics/SliceSpans.hpp"

#include <algorithm>
#include <cmath>

namespace CoreGraphics {

std::vector<SliceSpan> sliceSpans(bool sliced, CGFloat own, CGFloat low, CGFloat high, CGFloat start, CGFloat length,
                                  const std::function<CGFloat(CGFloat)>& snap) {
    if (!sliced) return {{0, own, start, length}};
    CGFloat lo = low, hi = high;
    // Caps too long for the destination shrink in proportion: low 10, high 30, length 20 gives lo
    // 5, hi 15.
    if (lo + hi > length && lo + hi > 0) {
        lo = low * length / (low + high);
        hi = length - lo;
    }
    const CGFloat end = start + length;
    // Clamping keeps a ≤ b inside [start, end] even when snapping overshoots.
    const CGFloat a = std::clamp(snap(start + lo), start, end), b = std::clamp(snap(end - hi), a, end);
    std::vector<SliceSpan> out;
    // A piece of zero length on either side is dropped.
    for (SliceSpan s : {SliceSpan{0, low, start, a - start}, SliceSpan{low, own - low - high, a, b - a}, SliceSpan{own - high, high, b, end - b}})
        if (s.srcLength > 0 && s.dstLength > 0) out.push_back(s);
    return out;
}

PixelSnap pixelSnap(const CGAffineTransform& m, CGFloat scale) {
    if (m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0) return {[](CGFloat v) { return v; }, [](CGFloat v) { return v; }};
    const auto along = [scale](CGFloat k, CGFloat t) {
        // Maps v to device space, rounds it to a pixel, and maps back: k 1, t 0, scale 2, v 0.3
        // gives 0.5.
        return [=](CGFloat v) { return (std::round((k * v + t) * scale) / scale - t) / k; };
    };
    return {along(m.a, m.tx), along(m.d, m.ty)};
}

}  // namespace CoreGraphics
