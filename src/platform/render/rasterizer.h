// Turns polygons into anti-aliased pixel coverage by signed area: each edge adds the area it sweeps to
// the cells of the rows it crosses, and a running sum along a row gives every pixel the winding number
// averaged over its square. Coverage is min(1, |sum|): the non-zero rule, exact for an edge through a
// pixel rather than sampled.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/render/image.h"
#include "platform/render/path.h"

namespace cascade::render {

class Rasterizer {
public:
    // Receives one row of coverage (0..1) for pixels x0, x0 + 1, ... of row y.
    using RowVisitor = std::function<void(int y, int x0, std::span<const float> coverage)>;

    void Reset() { lines_.clear(); }
    // Pixel (x, y) covers the square [x, x + 1) x [y, y + 1).
    void AddLine(Vector2 from, Vector2 to) { lines_.push_back({from, to}); }
    // Adds the contour and the edge back to its first point, whether or not it is marked closed.
    void AddContour(std::span<const Vector2> points);
    void AddPolylines(std::span<const Polyline> polylines);
    bool Empty() const { return lines_.empty(); }

    // Visits every row of the lines' bounding box inside `clip`, top to bottom; the lines are kept.
    void Sweep(PixelRect clip, const RowVisitor& visit);

private:
    struct Line {
        Vector2 from, to;
    };

    PixelRect CoveredArea(PixelRect clip) const;
    void AccumulateClipped(Vector2 from, Vector2 to, float width);
    void Accumulate(Vector2 from, Vector2 to);
    void AccumulateRowPiece(float* row, float xLeft, float xRight, float area);

    std::vector<Line> lines_;
    std::vector<float> cells_;  // signed area per cell of the area being swept, reused between fills
    std::vector<float> coverage_;
    int stride_ = 0;  // cells per row: the area's width plus room for what spills past its right edge
    int rows_ = 0;
    float width_ = 0.0f;  // the area's width in pixels
};

}  // namespace cascade::render
