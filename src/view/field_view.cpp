#include "view/field_view.h"

#include <memory>
#include <vector>

#include "art/picture_names.h"
#include "core/live_content.h"
#include "field/border_renderer.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "field/slot_renderer.h"
#include "field/wall.h"
#include "platform/render/draw_list.h"
#include "platform/scene/node.h"
#include "view/draw_layers.h"

namespace cascade {

CASCADE_REGISTER_PART(FieldView, Part, CASCADE_NO_FIELDS)

namespace {

namespace n = art::names;

// Border strips and corner pieces are half a cell wide, as the art paints them.
constexpr float kFrameWidth = 0.5f;

void DressSurface(SlotRenderer& surface, const render::Atlas& atlas) {
    surface.material = std::make_shared<Material>(Material{render::kSurfaceMaterial, render::kAtlasTexture});
    surface.rewriteMaterial = true;
    surface.sorting = {layers::kFieldBackground, 0};
    surface.sizeLeft = surface.sizeRight = surface.sizeTop = surface.sizeBottom = kFrameWidth;
    // The builder names a piece for the side of the outline it lies against (a strip along the top
    // edge takes BB, the corner beyond a top-right corner takes oBR); the art names it for where it
    // lies around the field. Each takes the art's mirror image.
    surface.oTL = PictureRect(atlas, n::kOuterBottomLeft);
    surface.oTR = PictureRect(atlas, n::kOuterBottomRight);
    surface.oBL = PictureRect(atlas, n::kOuterTopLeft);
    surface.oBR = PictureRect(atlas, n::kOuterTopRight);
    surface.iTL = PictureRect(atlas, n::kInnerTopRight);
    surface.iTR = PictureRect(atlas, n::kInnerTopLeft);
    surface.iBL = PictureRect(atlas, n::kInnerBottomRight);
    surface.iBR = PictureRect(atlas, n::kInnerBottomLeft);
    surface.BL = PictureRect(atlas, n::kBorderRight);
    surface.BR = PictureRect(atlas, n::kBorderLeft);
    surface.BT = PictureRect(atlas, n::kBorderBottom);
    surface.BB = PictureRect(atlas, n::kBorderTop);
}

void DressWalls(BorderRenderer& walls, const render::Atlas& atlas) {
    walls.material = std::make_shared<Material>(Material{"Walls", render::kAtlasTexture});
    walls.sorting = {layers::kWalls, 0};
    // The wall builder reads its areas with v growing upward (it takes 1 - y); its horizontal bars
    // take yMax at their lower edge, so their area is given upside down to keep the picture upright.
    const auto upward = [&atlas](std::string_view name, bool flipped) {
        const render::AtlasRegion* r = atlas.Find(name);
        if (!r) return Rect{};
        return flipped ? Rect{r->u0, 1.0f - r->v0, r->u1 - r->u0, r->v0 - r->v1}
                       : Rect{r->u0, 1.0f - r->v1, r->u1 - r->u0, r->v1 - r->v0};
    };
    walls.hB = upward(n::kWallBar, true);
    walls.vB = upward(n::kWallBarVertical, false);
    walls.cR = upward(n::kWallCap, false);
}

}  // namespace

Rect PictureRect(const render::Atlas& atlas, std::string_view name) {
    const render::AtlasRegion* region = atlas.Find(name);
    if (!region) return {};
    // The atlas counts v downward from its first row, so the picture's bottom is at v1.
    return {region->u0, region->v1, region->u1 - region->u0, region->v0 - region->v1};
}

void FieldView::Update() {
    const FieldAssistant* field = FieldAssistant::main();
    Node* folder = field ? field->sceneFolder.get() : nullptr;
    const std::size_t count = Slot::allList().size();
    const auto walls = static_cast<std::size_t>(ILiveContent::Count<Wall>());
    if (folder != folder_.get()) {
        // A new field: the old meshes went (or go) with the old folder.
        surface_ = nullptr;
        walls_ = nullptr;
    } else if (count == slotCount_ && walls == wallCount_) {
        return;
    }
    folder_ = folder;
    slotCount_ = count;
    wallCount_ = walls;
    Rebuild();
}

void FieldView::Rebuild() {
    Node* folder = folder_.get();
    if (!folder || !atlas) return;
    if (!surface_) {
        Node* node = folder->AddChild("FieldSurface");
        surface_ = node->AddPart<SlotRenderer>();
        DressSurface(*surface_, *atlas);
        walls_ = folder->AddChild("FieldWalls")->AddPart<BorderRenderer>();
        DressWalls(*walls_, *atlas);
    }
    std::vector<int2> cells;
    for (const Slot* slot : Slot::all()) cells.push_back(slot->position);
    surface_->Rebuild(std::move(cells));
    std::vector<int2> vertical, horizontal;
    for (const Wall* wall : ILiveContent::GetAll<Wall>()) {
        vertical.insert(vertical.end(), wall->verticalWalls.begin(), wall->verticalWalls.end());
        horizontal.insert(horizontal.end(), wall->horizontalWalls.begin(), wall->horizontalWalls.end());
    }
    walls_->Rebuild(std::move(vertical), std::move(horizontal));
}

}  // namespace cascade
