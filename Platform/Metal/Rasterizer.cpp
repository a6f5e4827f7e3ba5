#include "Metal/Rasterizer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Metal {

using shading::float4;

namespace {

struct ScreenVertex {
    double x, y;
    const VertexOut* out;
};

// Pixels exactly on an edge belong to one of the two triangles that share it: the one
// that walks it downwards, or leftwards when it is level.
bool ownsEdge(double dx, double dy) { return dy > 0 || (dy == 0 && dx < 0); }

// A triangle's edge function, positive inside. It is worked out from the same end of the edge
// whichever way a triangle walks it, so the two triangles that share an edge get values of
// exactly opposite sign there, and every pixel centre on it goes to one of them.
class Edge {
public:
    Edge(const ScreenVertex& p, const ScreenVertex& q) : owned_(ownsEdge(q.x - p.x, q.y - p.y)) {
        const bool forward = p.y < q.y || (p.y == q.y && p.x < q.x);
        from_ = forward ? p : q;
        dx_ = (forward ? q : p).x - from_.x;
        dy_ = (forward ? q : p).y - from_.y;
        sign_ = forward ? 1.0 : -1.0;
    }
    // The part of the value that depends on the row only.
    double rowTerm(double py) const { return dx_ * (py - from_.y); }
    double at(double rowTerm, double px) const { return sign_ * (rowTerm - dy_ * (px - from_.x)); }
    bool inside(double rowTerm, double px) const {
        const double e = at(rowTerm, px);
        return e > 0 || (e == 0 && owned_);
    }
    // How the value changes from one pixel to the next; along a row the value only ever
    // moves this way, rounding included.
    double step() const { return -sign_ * dy_; }

private:
    ScreenVertex from_{};
    double dx_ = 0, dy_ = 0, sign_ = 1;
    bool owned_;
};

struct Triangle {
    std::array<Edge, 3> edges;  // opposite vertex 0, 1 and 2
    std::array<const VertexOut*, 3> vertices;
    double inverseArea;
    int x0, x1, y0, y1;  // the pixel centres it may cover

    // The run of row y it covers, [first, end).
    std::pair<int, int> run(int y) const {
        const double py = y + 0.5;
        int first = x0, end = x1;
        for (const Edge& e : edges) {
            const double row = e.rowTerm(py);
            auto inside = [&](int x) { return e.inside(row, x + 0.5); };
            // First column in [first, end) where `inside` gives `value`; inside goes one way.
            auto firstWhere = [&](bool value) {
                int lo = first, hi = end;
                while (lo < hi) {
                    const int mid = lo + (hi - lo) / 2;
                    if (inside(mid) == value) hi = mid;
                    else lo = mid + 1;
                }
                return lo;
            };
            if (e.step() == 0) {
                if (!inside(first)) return {first, first};
            } else if (e.step() < 0) {
                end = firstWhere(false);
            } else {
                first = firstWhere(true);
            }
            if (first >= end) return {first, first};
        }
        return {first, end};
    }
};

std::optional<Triangle> setUp(const MTLViewport& vp, const MTLTexture& target, const VertexOut& a, const VertexOut& b,
                              const VertexOut& c) {
    auto toScreen = [&](const VertexOut& v) {
        double w = v.position.w != 0 ? v.position.w : 1.0;
        double nx = v.position.x / w, ny = v.position.y / w;
        return ScreenVertex{vp.originX + (nx + 1) * 0.5 * vp.width, vp.originY + (1 - ny) * 0.5 * vp.height, &v};
    };
    ScreenVertex v0 = toScreen(a), v1 = toScreen(b), v2 = toScreen(c);
    double area = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
    if (!(std::fabs(area) > 0) || !std::isfinite(area)) return std::nullopt;
    if (area < 0) {
        std::swap(v1, v2);
        area = -area;
    }

    // Covered rows and columns: the triangle's box within the viewport and the target.
    double left = std::max({std::min({v0.x, v1.x, v2.x}), vp.originX, 0.0});
    double right = std::min({std::max({v0.x, v1.x, v2.x}), vp.originX + vp.width, double(target.width())});
    double top = std::max({std::min({v0.y, v1.y, v2.y}), vp.originY, 0.0});
    double bottom = std::min({std::max({v0.y, v1.y, v2.y}), vp.originY + vp.height, double(target.height())});
    if (!(right > left) || !(bottom > top)) return std::nullopt;
    // Pixel centres inside the viewport only.
    const int x0 = std::max(int(std::floor(left)), int(std::ceil(vp.originX - 0.5)));
    const int x1 = std::min(int(std::ceil(right)), int(std::ceil(vp.originX + vp.width - 0.5)));
    const int y0 = std::max(int(std::floor(top)), int(std::ceil(vp.originY - 0.5)));
    const int y1 = std::min(int(std::ceil(bottom)), int(std::ceil(vp.originY + vp.height - 0.5)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Triangle{{Edge(v1, v2), Edge(v2, v0), Edge(v0, v1)}, {v0.out, v1.out, v2.out}, 1.0 / area, x0, x1, y0, y1};
}

constexpr int kRowsPerBand = 8;
// A thread more for every this many pixels: below, waking one and moving its rows between
// caches costs more CPU than the thread saves time.
constexpr double kPixelsPerThread = 256 * 1024;

}  // namespace

void Rasterizer::draw(const DrawState& state, MTLTexture& target, MTLPrimitiveType type, std::size_t vertexStart,
                      std::size_t vertexCount) {
    if (!state.vertex || !state.fragment) {
        if (state.clear) target.fill(*state.clear);
        return;
    }
    draws_.fetch_add(1, std::memory_order_relaxed);
    std::vector<VertexOut> outs(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i)
        outs[i] = state.vertex(std::uint32_t(vertexStart + i), state.vertexArguments);
    std::vector<Triangle> triangles;
    auto add = [&](std::size_t i, std::size_t j, std::size_t k) {
        if (auto t = setUp(state.viewport, target, outs[i], outs[j], outs[k])) triangles.push_back(*t);
    };
    if (type == MTLPrimitiveType::triangle) {
        for (std::size_t i = 0; i + 2 < vertexCount; i += 3) add(i, i + 1, i + 2);
    } else if (type == MTLPrimitiveType::triangleStrip) {
        for (std::size_t i = 0; i + 2 < vertexCount; ++i) add(i, i + 1, i + 2);
    }
    // Points and lines are not drawn by anything here.

    // A clear reaches every row; the triangles only theirs.
    int rowsBegin = state.clear ? 0 : target.height(), rowsEnd = state.clear ? target.height() : 0;
    for (const Triangle& t : triangles) rowsBegin = std::min(rowsBegin, t.y0), rowsEnd = std::max(rowsEnd, t.y1);
    if (rowsEnd <= rowsBegin) return;
    const MTLPixelFormat format = target.pixelFormat();
    const float4 cleared = MTLTexture::quantize(format, state.clear.value_or(float4{}));
    const int bands = (rowsEnd - rowsBegin + kRowsPerBand - 1) / kRowsPerBand;
    const int threads = int(std::ceil(double(rowsEnd - rowsBegin) * target.width() / kPixelsPerThread));

    pool_.run(bands, [&](int band) {
        const int yStart = rowsBegin + band * kRowsPerBand, yEnd = std::min(rowsEnd, yStart + kRowsPerBand);
        std::uint64_t shaded = 0;
        struct Run {
            const Triangle* triangle;
            int first, end;
        };
        std::vector<Run> runs, inOrder;
        for (int y = yStart; y < yEnd; ++y) {
            float4* row = target.row(y);
            runs.clear();
            for (const Triangle& t : triangles) {
                if (y < t.y0 || y >= t.y1) continue;
                const auto [first, end] = t.run(y);
                if (end > first) runs.push_back({&t, first, end});
            }
            // The clear goes only where no run of the draw will be.
            if (state.clear) {
                inOrder = runs;
                std::sort(inOrder.begin(), inOrder.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
                int x = 0;
                for (const Run& r : inOrder) {
                    if (r.first > x) std::fill(row + x, row + r.first, cleared);
                    x = std::max(x, r.end);
                }
                std::fill(row + std::min(x, target.width()), row + target.width(), cleared);
            }
            // The triangles in their order, so where they overlap the later one wins.
            for (const Run& r : runs) {
                const Triangle& t = *r.triangle;
                FragmentSpan span;
                span.x = r.first;
                span.y = y;
                span.count = r.end - r.first;
                const double py = y + 0.5, px = r.first + 0.5;
                for (std::size_t k = 0; k < 3; ++k) {
                    const Edge& e = t.edges[k];
                    span.weights[k] = e.at(e.rowTerm(py), px) * t.inverseArea;
                    span.weightSteps[k] = e.step() * t.inverseArea;
                }
                span.vertices = t.vertices;
                state.fragment(span, state.fragmentArguments, row + r.first);
                MTLTexture::quantize(format, row + r.first, std::size_t(span.count));
                shaded += std::uint64_t(span.count);
            }
        }
        if (state.finishedRows) state.finishedRows->rowsFinished(target, yStart, yEnd);
        fragments_.fetch_add(shaded, std::memory_order_relaxed);
    }, threads);
}

}  // namespace Metal
