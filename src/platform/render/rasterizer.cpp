#include "platform/render/rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cascade::render {
namespace {

// Integral of clamp(s, 0, 1) ds from 0 to u: the area to the right of an edge at distance u left of a
// pixel's right side, integrated over the edge's horizontal travel.
// v clamped to [lo, hi]; NaN becomes lo.
float ClampFinite(float v, float lo, float hi) {
    return v >= lo ? (v <= hi ? v : hi) : lo;
}

bool IsFinite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

float RampIntegral(float u) {
    if (u <= 0.0f) return 0.0f;
    if (u <= 1.0f) return 0.5f * u * u;
    return u - 0.5f;
}

}  // namespace

void Rasterizer::AddContour(std::span<const Vector2> points) {
    if (points.size() < 2) return;
    for (std::size_t i = 1; i < points.size(); ++i) AddLine(points[i - 1], points[i]);
    if (!(points.back() == points.front())) AddLine(points.back(), points.front());
}

void Rasterizer::AddPolylines(std::span<const Polyline> polylines) {
    for (const Polyline& p : polylines) AddContour(p.points);
}

PixelRect Rasterizer::CoveredArea(PixelRect clip) const {
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const Line& l : lines_) {
        if (!IsFinite(l.from) || !IsFinite(l.to)) continue;
        minX = std::min({minX, l.from.x, l.to.x});
        maxX = std::max({maxX, l.from.x, l.to.x});
        minY = std::min({minY, l.from.y, l.to.y});
        maxY = std::max({maxY, l.from.y, l.to.y});
    }
    // Far-away or non-finite coordinates are clamped before the float-to-int conversions.
    const auto toInt = [&](float v, int lo, int hi) {
        return std::isnan(v)
                   ? lo
                   : static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    const int x0 = toInt(std::floor(minX), clip.x, clip.Right()),
              x1 = toInt(std::ceil(maxX), clip.x, clip.Right());
    const int y0 = toInt(std::floor(minY), clip.y, clip.Bottom()),
              y1 = toInt(std::ceil(maxY), clip.y, clip.Bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

void Rasterizer::Sweep(PixelRect clip, const RowVisitor& visit) {
    if (lines_.empty() || clip.Empty()) return;
    const PixelRect area = CoveredArea(clip);
    // Edges left of the clip still count for the pixels to their right, so the sweep starts at the clip's
    // left side rather than at the box, and those edges are pressed onto it.
    const int left = clip.x;
    const int width = area.Right() - left;
    if (area.height <= 0 || width <= 0) return;
    stride_ = width + 2;
    width_ = static_cast<float>(width);
    rows_ = area.height;
    cells_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(rows_), 0.0f);
    coverage_.resize(static_cast<std::size_t>(width));
    const Vector2 origin{static_cast<float>(left), static_cast<float>(area.y)};
    for (const Line& l : lines_) {
        if (IsFinite(l.from) && IsFinite(l.to)) {
            AccumulateClipped(l.from - origin, l.to - origin, static_cast<float>(width));
        }
    }

    for (int row = 0; row < rows_; ++row) {
        const float* cells =
            cells_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_);
        float sum = 0.0f;
        for (int i = 0; i < width; ++i) {
            sum += cells[i];
            coverage_[static_cast<std::size_t>(i)] = std::min(1.0f, std::fabs(sum));
        }
        // The box's own left edge: pixels between the clip and the box are empty.
        const int skip = area.x - left;
        visit(area.y + row, area.x,
              std::span<const float>(coverage_).subspan(static_cast<std::size_t>(skip)));
    }
}

// Splits the line where it crosses x = 0 and x = width and presses the outer pieces onto those sides:
// a piece left of the area becomes a vertical edge on its left side (same winding for every pixel to
// its right), a piece right of it a vertical edge on the right side (which no pixel of the area sees).
void Rasterizer::AccumulateClipped(Vector2 from, Vector2 to, float width) {
    std::array<float, 4> cuts{0.0f, 1.0f, 1.0f, 1.0f};
    std::size_t count = 1;
    const float dx = to.x - from.x;
    if (dx != 0.0f) {
        for (const float side : {0.0f, width}) {
            const float t = (side - from.x) / dx;
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    if (count == 3 && cuts[1] > cuts[2]) std::swap(cuts[1], cuts[2]);
    cuts[count++] = 1.0f;
    const auto at = [&](float t) {
        const Vector2 p = Vector2::Lerp(from, to, t);
        return Vector2{std::clamp(p.x, 0.0f, width), p.y};
    };
    for (std::size_t i = 1; i < count; ++i) Accumulate(at(cuts[i - 1]), at(cuts[i]));
}

void Rasterizer::Accumulate(Vector2 from, Vector2 to) {
    if (from.y == to.y) return;
    // Downward edges add winding, upward ones remove it.
    const float direction = from.y < to.y ? 1.0f : -1.0f;
    if (direction < 0.0f) std::swap(from, to);
    const float dxdy = (to.x - from.x) / (to.y - from.y);
    const float rows = static_cast<float>(rows_);
    const int firstRow = static_cast<int>(ClampFinite(std::floor(from.y), 0.0f, rows));
    const int endRow = static_cast<int>(ClampFinite(std::ceil(to.y), 0.0f, rows));
    for (int row = firstRow; row < endRow; ++row) {
        const float top = std::max(static_cast<float>(row), from.y);
        const float bottom = std::min(static_cast<float>(row + 1), to.y);
        if (bottom <= top) continue;
        // Pressed into the area again: a nearly flat edge can overshoot it by rounding.
        const float xTop = ClampFinite(from.x + (top - from.y) * dxdy, 0.0f, width_);
        const float xBottom = ClampFinite(from.x + (bottom - from.y) * dxdy, 0.0f, width_);
        float* cells = cells_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_);
        AccumulateRowPiece(cells, std::min(xTop, xBottom), std::max(xTop, xBottom),
                           (bottom - top) * direction);
    }
}

// The piece of an edge inside one row spans [xLeft, xRight] and is `area` tall (signed). A pixel's share is
// the average, over the piece, of how much of the pixel lies right of it; each cell stores the step from
// the pixel before, so the row's running sum rebuilds the shares.
void Rasterizer::AccumulateRowPiece(float* cells, float xLeft, float xRight, float area) {
    const int first = static_cast<int>(xLeft);
    if (xRight - xLeft < 1e-4f) {
        const float inside = 0.5f * (xLeft + xRight) - static_cast<float>(first);
        cells[first] += area * (1.0f - inside);
        cells[first + 1] += area * inside;
        return;
    }
    const int last = static_cast<int>(xRight) + 1;  // from here on every pixel is wholly right of the edge
    const float inverseSpan = 1.0f / (xRight - xLeft);
    float previous = 0.0f;
    for (int i = first; i <= last; ++i) {
        const float side = static_cast<float>(i + 1);
        const float share =
            i == last ? 1.0f : (RampIntegral(side - xLeft) - RampIntegral(side - xRight)) * inverseSpan;
        cells[i] += area * (share - previous);
        previous = share;
    }
}

}  // namespace cascade::render
