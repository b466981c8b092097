// FieldView: draws what the field's model does not draw by itself: the background surface under
// every slot (one SlotRenderer with the frame pieces of the art) and the walls (one BorderRenderer).
// It rebuilds both whenever a new field is built or its slots change; the meshes live under the
// field's folder and go with it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "art/surface_art.h"
#include "platform/math.h"

#include "platform/render/atlas.h"
#include "platform/render/camera_view.h"
#include "platform/render/draw_list.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class SlotRenderer;
class BorderRenderer;

class FieldView : public Part {
    CASCADE_PART(FieldView)
public:
    // The atlas whose pictures the meshes cut; set before the first frame.
    const render::Atlas* atlas = nullptr;

    // Builds the meshes of the current field now (also done by Update when the field changes).
    void Rebuild();

    SlotRenderer* surface() const { return surface_.get(); }

    // Around building a frame's draw list: pieces above a deep level's window fade out over half a
    // cell above its top edge (so nothing of the field shows over the frame's texts), then get their
    // colours back.
    void FadeAboveWindow();
    void RestoreFaded();
    // A deep level's window as the screen shows it: the rows between its two edges as they are now
    // (they glide with the window), never beyond the field's rectangle (the bars around it), across
    // the whole width. Disabled for a level without edges.
    static render::ClipRect WindowClip(const render::CameraView& view);
    BorderRenderer* walls() const { return walls_.get(); }

protected:
    void Update() override;

private:
    Handle<Node> folder_;
    std::size_t slotCount_ = 0;
    std::size_t wallCount_ = 0;
    int topRow_ = 0;
    std::vector<std::pair<Handle<Part>, Color>> faded_;
    Handle<SlotRenderer> surface_;
    Handle<BorderRenderer> walls_;
};

// The rectangle of a picture as the mesh builders take it: corners (xMin, yMin) at the picture's
// lower-left and (xMax, yMax) at its upper-right in texture coordinates.
Rect PictureRect(const render::Atlas& atlas, std::string_view name);

// The pictures of a surface's frame, indexed by art::SurfacePiece (the fill's entry is not used here).
using FrameNames = std::array<std::string_view, art::kSurfacePieces>;
// Gives the renderer the atlas areas of its strips and corners.
void CutFramePieces(SlotRenderer& surface, const render::Atlas& atlas, const FrameNames& names);

// The highest row drawn: a deep level's window top (rows above it are hidden); every row otherwise.
int VisibleTopRow();

}  // namespace cascade
