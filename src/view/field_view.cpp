#include "view/field_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "art/picture_names.h"
#include "core/live_content.h"
#include "field/border_renderer.h"
#include "field/deep_level_edges.h"
#include "field/field_area.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "field/slot_renderer.h"
#include "field/wall.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/node.h"
#include "session/session_info.h"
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
    CutFramePieces(surface, atlas,
                   {{"", n::kBorderTop, n::kBorderBottom, n::kBorderLeft, n::kBorderRight, n::kOuterTopLeft,
                     n::kOuterTopRight, n::kOuterBottomLeft, n::kOuterBottomRight, n::kInnerTopLeft,
                     n::kInnerTopRight, n::kInnerBottomLeft, n::kInnerBottomRight}});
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

// How far above the window's top edge a piece fades out, in slot widths.
constexpr float kFadeReach = 0.5f;

}  // namespace

void CutFramePieces(SlotRenderer& surface, const render::Atlas& atlas, const FrameNames& names) {
    using P = art::SurfacePiece;
    const auto rect = [&](P piece) { return PictureRect(atlas, names[static_cast<std::size_t>(piece)]); };
    // The builder names a piece for the side of the outline it lies against (a strip along the top
    // edge takes BB, the corner beyond a top-right corner takes oBR); the art names it for where it
    // lies around the surface. Each takes the art's mirror image.
    surface.oTL = rect(P::oBL);
    surface.oTR = rect(P::oBR);
    surface.oBL = rect(P::oTL);
    surface.oBR = rect(P::oTR);
    surface.iTL = rect(P::iTR);
    surface.iTR = rect(P::iTL);
    surface.iBL = rect(P::iBR);
    surface.iBR = rect(P::iBL);
    surface.BL = rect(P::BR);
    surface.BR = rect(P::BL);
    surface.BT = rect(P::BB);
    surface.BB = rect(P::BT);
}

int VisibleTopRow() {
    const SessionInfo* session = SessionInfo::current();
    if (!session || session->activeArea().size.y <= 0) return std::numeric_limits<int>::max();
    return session->activeArea().up();
}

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
    const int top = VisibleTopRow();
    if (folder != folder_.get()) {
        // A new field: the old meshes went (or go) with the old folder.
        surface_ = nullptr;
        walls_ = nullptr;
    } else if (count == slotCount_ && walls == wallCount_ && top == topRow_) {
        return;
    }
    topRow_ = top;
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
    // A deep level's rows above its window stay unbuilt; those below are built for the window to come
    // and cut away by the view's clip until it reaches them.
    const int top = VisibleTopRow();
    for (const Slot* slot : Slot::all())
        if (slot->position.y <= top) cells.push_back(slot->position);
    surface_->Rebuild(std::move(cells));
    std::vector<int2> vertical, horizontal;
    for (const Wall* wall : ILiveContent::GetAll<Wall>()) {
        vertical.insert(vertical.end(), wall->verticalWalls.begin(), wall->verticalWalls.end());
        horizontal.insert(horizontal.end(), wall->horizontalWalls.begin(), wall->horizontalWalls.end());
    }
    walls_->Rebuild(std::move(vertical), std::move(horizontal));
}

}  // namespace cascade

namespace cascade {

void FieldView::FadeAboveWindow() {
    faded_.clear();
    const int top = VisibleTopRow();
    if (top == std::numeric_limits<int>::max()) return;
    const FieldAssistant* field = FieldAssistant::main();
    Node* folder = field ? field->sceneFolder.get() : nullptr;
    const std::vector<Slot*> slots = Slot::all();
    if (!folder || slots.empty()) return;
    // The window's top edge in world units, from any slot's place on the grid.
    const float s = SlotSpacing();
    const Slot* any = slots.front();
    const float edge = any->node()->position().y + (static_cast<float>(top - any->position.y) + 0.5f) * s;
    const float reach = kFadeReach * s;
    const auto visit = [&](auto&& self, Node& node) -> void {
        if (!node.activeSelf()) return;
        const float above = node.position().y - edge;
        if (above > 0.0f) {
            const float keep = std::clamp(1.0f - above / reach, 0.0f, 1.0f);
            for (const auto& part : node.parts()) {
                if (auto* sprite = dynamic_cast<Sprite*>(part.get())) {
                    faded_.push_back({Handle<Part>(sprite), sprite->color});
                    sprite->color.a *= keep;
                } else if (auto* text = dynamic_cast<WorldText*>(part.get())) {
                    faded_.push_back({Handle<Part>(text), text->color});
                    text->color.a *= keep;
                }
            }
        }
        for (const auto& child : node.children()) self(self, *child);
    };
    visit(visit, *folder);
}

render::ClipRect FieldView::WindowClip(const render::CameraView& view) {
    render::ClipRect clip;
    const DeepLevelEdges* edges = nullptr;
    for (const DeepLevelEdges* e : ILiveContent::GetAll<DeepLevelEdges>())
        if (!edges && e->top && e->bottom && e->top->activeInHierarchy() && e->bottom->activeInHierarchy())
            edges = e;
    if (!edges) return clip;
    float low = view.WorldToScreen(edges->bottom->position().xy()).y;
    float high = view.WorldToScreen(edges->top->position().xy()).y;
    // The field's rectangle in the same pixels (its parent is as large as the screen).
    if (FieldArea::main() && FieldArea::screen_size().y > 0.0f) {
        const float k = view.pixels.y / FieldArea::screen_size().y;
        const float centre = (FieldArea::screen_size().y * 0.5f + FieldArea::position().y) * k;
        low = std::max(low, centre - FieldArea::size().y * 0.5f * k);
        high = std::min(high, centre + FieldArea::size().y * 0.5f * k);
    }
    clip.enabled = true;
    clip.x = 0;
    clip.width = static_cast<int>(std::ceil(view.pixels.x));
    clip.y = static_cast<int>(std::floor(low));
    clip.height = std::max(0, static_cast<int>(std::ceil(high)) - clip.y);
    return clip;
}

void FieldView::RestoreFaded() {
    for (const auto& [part, color] : faded_) {
        if (auto* sprite = dynamic_cast<Sprite*>(part.get()))
            sprite->color = color;
        else if (auto* text = dynamic_cast<WorldText*>(part.get()))
            text->color = color;
    }
    faded_.clear();
}

}  // namespace cascade
