/*
 * Turns a canvas's node tree into textured quads and text entries on a draw list. Draw stores the
 * canvas and camera view that ToWorld, Visit and DrawText read, then Visit walks the tree depth
 * first, carrying down the accumulated scale placement and clip. Images go to the list at once,
 * while texts are queued with the placement and clip they were met under and leave through
 * FlushTexts. That is why FlushTexts must run once more after the walk.
 */
#include "ui/toolkit/ui_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_image.h"
#include "ui/toolkit/ui_text.h"

namespace cascade {

// Maps two opposite corners and sorts them, so a negative scale still gives a positive width and
// height. With scale.x -1 and offset.x 100, a rect from 10 to 40 maps to 90 and 60 and comes back
// as x 60, width 30.
Rect UiDrawer::Placement::Apply(const Rect& r) const {
    const Vector2 a = Apply(Vector2{r.x, r.y}), b = Apply(Vector2{r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vector2 UiDrawer::ToWorld(Vector2 canvasPoint) const {
    return view_.ScreenToWorld(canvas_->ToScreen(canvasPoint));
}

void UiDrawer::Draw(const UiCanvas& canvas, const render::CameraView& view, render::DrawList& out) {
    if (!canvas.node()->activeInHierarchy()) return;
    canvas_ = &canvas;
    view_ = view;
    waiting_.clear();
    Visit(*canvas.node(), Placement{}, render::ClipRect{}, out);
    FlushTexts(out);
}

void UiDrawer::FlushTexts(render::DrawList& out) {
    for (const WaitingText& w : waiting_) DrawText(*w.text, w.layoutBox, w.placement, w.clip, out);
    waiting_.clear();
}

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void UiDrawer::Visit(const Node& node, const Placement& placement, const render::ClipRect& clip,
                     render::DrawList& out) {
    for (const auto& child : node.children()) {
        if (!child->activeSelf() || child->isBeingDestroyed()) continue;
        const RectTransform* rt = child->GetPart<RectTransform>();
        // A node without a RectTransform is passed through: its children are visited with the same
        // placement and clip, while its own scale and parts are ignored.
        if (!rt) {
            Visit(*child, placement, clip, out);
            continue;
        }
        Placement here = placement;
        const Vector3 s = child->localScale();
        if (s.x != 1.0f || s.y != 1.0f) {
            // Scaled about its own pivot, and everything under it with it.
            const Vector2 c = rt->PivotPoint();
            // p * s + (c - c * s) leaves the pivot c in place: with c 50 and s 2 the offset is
            // -50, so 50 stays at 50 and 60 goes to 70.
            const Placement local{{s.x, s.y}, {c.x - c.x * s.x, c.y - c.y * s.y}};
            // The local step applies first and the parent's second, so the local offset goes
            // through the parent. A parent of scale 0.5 and offset 10 over that example gives
            // scale 1 and offset -15, taking 60 to 45.
            here = {{placement.scale.x * local.scale.x, placement.scale.y * local.scale.y},
                    placement.Apply(local.offset)};
        }
        if (here.scale.x == 0.0f || here.scale.y == 0.0f) continue;
        const Rect box = here.Apply(rt->rect);
        for (const auto& part : child->parts()) {
            if (!part->enabled()) continue;
            if (const auto* image = dynamic_cast<const UiImage*>(part.get())) {
                // A picture over a waiting text comes after it.
                if (image->color.a > 0.0f &&
                    std::any_of(waiting_.begin(), waiting_.end(),
                                [&](const WaitingText& w) { return Overlap(w.covers, box); }))
                    FlushTexts(out);
                DrawImage(*image, box, clip, out);
            } else if (auto* text = dynamic_cast<UiText*>(part.get())) {
                // The layout box is queued unscaled, so a changing node scale alters neither the
                // line breaks nor the box Arrange compares for its kept result; the scaled box
                // serves the overlap test.
                if (!text->text.empty() && text->color.a > 0.0f)
                    waiting_.push_back({text, rt->rect, here, clip, box});
            }
        }
        render::ClipRect inner = clip;
        if (child->GetPart<UiScrollArea>()) {
            const Vector2 a = canvas_->ToScreen({box.x, box.y}),
                          b = canvas_->ToScreen({box.x + box.width, box.y + box.height});
            render::ClipRect own;
            own.enabled = true;
            // Rounds outward to whole pixels so that partly covered edge pixels stay visible: 10.3
            // to 20.2 becomes x 10, width 11.
            own.x = static_cast<int>(std::floor(a.x));
            own.y = static_cast<int>(std::floor(a.y));
            own.width = static_cast<int>(std::ceil(b.x)) - own.x;
            own.height = static_cast<int>(std::ceil(b.y)) - own.y;
            inner = clip.Intersect(own);
        }
        Visit(*child, here, inner, out);
    }
}

int UiDrawer::NineSlice(const Rect& box, Vector2 pictureSize, float border, float cornerSize,
                        Slice (&out)[9]) {
    const float corner = cornerSize > 0.0f ? cornerSize : border;
    // A box smaller than two corners shrinks them alike, never overlapping.
    const float cx = std::min(corner, box.width * 0.5f), cy = std::min(corner, box.height * 0.5f);
    // The cap of one half keeps the two outer strips of the picture from crossing: border 16 of a
    // 64 wide picture gives 0.25, while border 40 would give 0.625 and is held at 0.5.
    const float fx = pictureSize.x > 0.0f ? std::min(0.5f, border / pictureSize.x) : 0.0f;
    const float fy = pictureSize.y > 0.0f ? std::min(0.5f, border / pictureSize.y) : 0.0f;
    const float xs[4] = {box.x, box.x + cx, box.x + box.width - cx, box.x + box.width};
    const float ys[4] = {box.y, box.y + cy, box.y + box.height - cy, box.y + box.height};
    const float us[4] = {0.0f, fx, 1.0f - fx, 1.0f};
    const float vs[4] = {0.0f, fy, 1.0f - fy, 1.0f};
    int n = 0;
    // Corners first, then edges, then the middle.
    const int order[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 1}};
    for (const auto& ij : order) {
        const int i = ij[0], j = ij[1];
        const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
        // Empty cells are left out, so callers must use the returned count. A box 20 wide with
        // corners of 16 has cx 10 and columns at 0, 10, 10, 20; its middle column vanishes and at
        // most six slices remain.
        if (w <= 0.0f || h <= 0.0f) continue;
        out[n++] = {{xs[i], ys[j], w, h}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}};
    }
    return n;
}

void UiDrawer::DrawImage(const UiImage& image, const Rect& box, const render::ClipRect& clip,
                         render::DrawList& out) {
    if (image.color.a <= 0.0f || box.width <= 0.0f || box.height <= 0.0f) return;
    const render::AtlasRegion* region = atlas_->Find(image.PictureName());
    if (!region) {
        if (!image.PictureName().empty()) ++out.missingPictures;
        return;
    }
    const std::uint32_t color = render::PackPremultiplied(image.color);
    // Picture fractions (y up) to atlas uv (v grows downward from the picture's top row).
    const auto uv = [region](float fx, float fy) {
        return Vector2{region->u0 + (region->u1 - region->u0) * fx,
                       region->v1 - (region->v1 - region->v0) * fy};
    };
    const auto quad = [&](const Rect& r, const Rect& f) {
        const Vector2 corners[4] = {ToWorld({r.x, r.y}), ToWorld({r.x + r.width, r.y}),
                                    ToWorld({r.x + r.width, r.y + r.height}), ToWorld({r.x, r.y + r.height})};
        const Vector2 uvs[4] = {uv(f.x, f.y), uv(f.x + f.width, f.y), uv(f.x + f.width, f.y + f.height),
                                uv(f.x, f.y + f.height)};
        out.AddQuadUv(corners, uvs, color, clip);
    };
    switch (image.type) {
        case UiImage::Type::Sliced: {
            Slice slices[9];
            const Vector2 size{static_cast<float>(region->pixels.width),
                               static_cast<float>(region->pixels.height)};
            const int n = NineSlice(box, size, image.border, image.cornerSize, slices);
            for (int i = 0; i < n; ++i) quad(slices[i].box, slices[i].picture);
            break;
        }
        case UiImage::Type::Radial: {
            const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
            if (fill <= 0.0f) break;
            // One segment per 1/64 of a turn, rounded up: a fill of 0.25 takes 16 quads, a full
            // ring 64.
            const int steps = std::max(1, static_cast<int>(std::ceil(fill * 64.0f)));
            const float inner = std::clamp(image.fillInner, 0.0f, 0.99f);
            const auto at = [&](float angle, float radius) {
                // Clockwise from the top: fractions of the picture and canvas points.
                const float fx = 0.5f + 0.5f * radius * std::sin(angle),
                            fy = 0.5f + 0.5f * radius * std::cos(angle);
                return std::pair{Vector2{box.x + box.width * fx, box.y + box.height * fy}, uv(fx, fy)};
            };
            for (int k = 0; k < steps; ++k) {
                const float a0 = 6.2831853f * fill * static_cast<float>(k) / static_cast<float>(steps);
                const float a1 = 6.2831853f * fill * static_cast<float>(k + 1) / static_cast<float>(steps);
                // With inner 0 both inner points fall on the centre and the quad becomes a
                // triangle. Neighbouring segments compute their shared angle by the same
                // expression, so their edges meet.
                const auto [p0, t0] = at(a0, inner);
                const auto [p1, t1] = at(a0, 1.0f);
                const auto [p2, t2] = at(a1, 1.0f);
                const auto [p3, t3] = at(a1, inner);
                const Vector2 corners[4] = {ToWorld(p0), ToWorld(p1), ToWorld(p2), ToWorld(p3)};
                const Vector2 uvs[4] = {t0, t1, t2, t3};
                out.AddQuadUv(corners, uvs, color, clip);
            }
            break;
        }
        default:
            quad(box, {0.0f, 0.0f, 1.0f, 1.0f});
            break;
    }
}

void UiDrawer::DrawText(UiText& text, const Rect& layoutBox, const Placement& placement,
                        const render::ClipRect& clip, render::DrawList& out) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    // A run has one height, so an uneven scale uses its smaller axis: 2 by 0.5 draws at 0.5, while
    // run positions below still follow both axes.
    const float scale = std::min(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
    const float worldPerCanvas = view_.worldPerPixel() * canvas_->scale();
    for (const UiText::PlacedRun& run : text.Arrange(layoutBox, *measure_)) {
        render::DrawText draw;
        draw.text = run.text;
        draw.position = ToWorld(placement.Apply(run.at));
        draw.height = run.size * scale * worldPerCanvas;
        // The raster height leaves the node's scale out, so it holds still while that scale
        // animates: size 40 at scale 1.25 with 0.01 world units per canvas unit gives height 0.5
        // and rasterHeight 0.4.
        if (scale != 1.0f) draw.rasterHeight = run.size * worldPerCanvas;
        draw.anchor = {0.0f, 0.0f};
        draw.color = text.color;
        out.AddText(std::move(draw), clip);
    }
}

}  // namespace cascade
