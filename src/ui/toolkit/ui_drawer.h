// UiDrawer: appends a laid-out canvas to a frame's draw list, over the scene: first every image
// (simple, nine-slice, radial) in tree order, then every text, so a whole canvas costs two calls
// (texts always draw over the canvas's pictures); each element is scaled about its pivot by its
// node's scale (the clips' pop and pulse), a scroll area's children cut to its box by the list's
// clip rectangle (a call of their own).
#pragma once

#include "platform/render/atlas.h"
#include "platform/render/camera_view.h"
#include "platform/render/draw_list.h"
#include "platform/render/text_measure.h"

namespace cascade {

class Node;
class UiCanvas;
class UiImage;
class UiText;
class RectTransform;

class UiDrawer {
public:
    UiDrawer(const render::Atlas& atlas, const render::TextMeasure& measure) : atlas_(&atlas), measure_(&measure) {}

    void Draw(const UiCanvas& canvas, const render::CameraView& view, render::DrawList& out);

    // The quads of a nine-slice box as canvas rectangles with their picture fractions (for tests
    // and the drawer): up to nine, corners first.
    struct Slice {
        Rect box;
        Rect picture;  // fractions of the picture, y up
    };
    static int NineSlice(const Rect& box, Vector2 pictureSize, float border, float cornerSize, Slice (&out)[9]);

private:
    // Canvas points as the scales of the nodes above place them: p * scale + offset.
    struct Placement {
        Vector2 scale{1.0f, 1.0f};
        Vector2 offset;
        Vector2 Apply(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
        Rect Apply(const Rect& r) const;
    };
    void Visit(const Node& node, const Placement& placement, const render::ClipRect& clip, bool texts,
               render::DrawList& out);
    void DrawImage(const UiImage& image, const Rect& box, const render::ClipRect& clip, render::DrawList& out);
    void DrawText(UiText& text, const Rect& layoutBox, const Placement& placement, const render::ClipRect& clip,
                  render::DrawList& out);
    Vector2 ToWorld(Vector2 canvasPoint) const;

    const render::Atlas* atlas_;
    const render::TextMeasure* measure_;
    const UiCanvas* canvas_ = nullptr;
    render::CameraView view_;
};

}  // namespace cascade
