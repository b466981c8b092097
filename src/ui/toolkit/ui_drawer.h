// UiDrawer: appends a laid-out canvas to a frame's draw list, over the scene, in tree order: the
// images (simple, nine-slice, radial) go out as they come and the texts wait, so that neighbouring
// pictures share a call and the texts share the next; the waiting texts are let out first when an
// image would cover one of them (a popup's veil over the page under it), so nothing later in the
// tree is drawn under what comes before it. A page costs two calls, a popup over it two more. Each
// element is scaled about its pivot by its node's scale (the clips' pop and pulse), a scroll area's
// children cut to its box by the list's clip rectangle (a call of their own).
#pragma once

#include <vector>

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
    UiDrawer(const render::Atlas& atlas, const render::TextMeasure& measure)
        : atlas_(&atlas), measure_(&measure) {}

    void Draw(const UiCanvas& canvas, const render::CameraView& view, render::DrawList& out);

    // The quads of a nine-slice box as canvas rectangles with their picture fractions (for tests
    // and the drawer): up to nine, corners first.
    struct Slice {
        Rect box;
        Rect picture;  // fractions of the picture, y up
    };
    static int NineSlice(const Rect& box, Vector2 pictureSize, float border, float cornerSize,
                         Slice (&out)[9]);

private:
    // Canvas points as the scales of the nodes above place them: p * scale + offset.
    struct Placement {
        Vector2 scale{1.0f, 1.0f};
        Vector2 offset;
        Vector2 Apply(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
        Rect Apply(const Rect& r) const;
    };
    void Visit(const Node& node, const Placement& placement, const render::ClipRect& clip,
               render::DrawList& out);
    // Draws the waiting texts.
    void FlushTexts(render::DrawList& out);
    void DrawImage(const UiImage& image, const Rect& box, const render::ClipRect& clip,
                   render::DrawList& out);
    void DrawText(UiText& text, const Rect& layoutBox, const Placement& placement,
                  const render::ClipRect& clip, render::DrawList& out);
    Vector2 ToWorld(Vector2 canvasPoint) const;

    // A text met in the tree and not drawn yet, with the canvas box it covers.
    struct WaitingText {
        UiText* text;
        Rect layoutBox;
        Placement placement;
        render::ClipRect clip;
        Rect covers;
    };

    const render::Atlas* atlas_;
    const render::TextMeasure* measure_;
    std::vector<WaitingText> waiting_;
    const UiCanvas* canvas_ = nullptr;
    render::CameraView view_;
};

}  // namespace cascade
