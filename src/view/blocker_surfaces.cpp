#include "view/blocker_surfaces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "art/picture_names.h"
#include "blockers/dirt.h"
#include "blockers/ice.h"
#include "blockers/river.h"
#include "blockers/sandwich.h"
#include "blockers/teleport.h"
#include "core/side.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "field/slot_renderer.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/node.h"
#include "view/draw_layers.h"
#include "view/field_view.h"

namespace cascade {

CASCADE_REGISTER_PART(BlockerSurfaces, Part, CASCADE_NO_FIELDS)

namespace {

using art::SurfaceLook;

// How each look sits: its drawing layer and order, the rim's width and how far the outline keeps off
// the cell edges, in slot widths. Dirt layers stack as terraces, each further in than the one under it
// and with a wider rim, so two layers read darker and thicker than one.
struct Placement {
    int layer;
    int order;
    float rim;
    float margin;
};

Placement PlacementOf(SurfaceLook look) {
    switch (look) {
        case SurfaceLook::Ice: return {layers::kChips, 9, 0.13f, 0.02f};  // over the chip it holds
        case SurfaceLook::Water: return {layers::kHighlight, -6, 0.12f, 0.0f};
        case SurfaceLook::River: return {layers::kHighlight, -5, 0.12f, 0.01f};
        case SurfaceLook::Dirt1: return {layers::kHighlight, 4, 0.10f, 0.02f};
        case SurfaceLook::Dirt2: return {layers::kHighlight, 5, 0.12f, 0.08f};
        case SurfaceLook::Dirt3: return {layers::kHighlight, 6, 0.14f, 0.15f};
        case SurfaceLook::Undead: return {layers::kChips, 4, 0.14f, 0.03f};
    }
    return {};
}

bool Live(const ISlotContent* piece) { return piece && !piece->destroying(); }

bool Covers(SurfaceLook look, const Slot& slot) {
    switch (look) {
        case SurfaceLook::Ice: return Live(dynamic_cast<const Ice*>(slot.block.get()));
        case SurfaceLook::Undead: return Live(dynamic_cast<const UndeadBlocker*>(slot.block.get()));
        case SurfaceLook::Water: return Live(slot.GetModifier<Water>());
        case SurfaceLook::River: return Live(slot.GetModifier<River>());
        default: {
            // Dirt layer k covers every cell with at least k layers.
            const Dirt* dirt = slot.GetModifier<Dirt>();
            const int k = static_cast<int>(look) - static_cast<int>(SurfaceLook::Dirt1) + 1;
            return Live(dirt) && dirt->layer() >= k;
        }
    }
}

}  // namespace

void DressBlockerSurface(SlotRenderer& surface, const render::Atlas& atlas, SurfaceLook look) {
    const Placement place = PlacementOf(look);
    surface.material = std::make_shared<Material>(Material{"BlockerSurface", render::kAtlasTexture});
    surface.rewriteMaterial = true;
    surface.sorting = {place.layer, place.order};
    surface.sizeLeft = surface.sizeRight = surface.sizeTop = surface.sizeBottom = place.rim;
    // The strips lie inside the cells: the outline is pulled in by the rim and the margin, and the
    // strips grow back out to the margin.
    surface.offsetLeft = surface.offsetRight = surface.offsetTop = surface.offsetBottom = place.rim + place.margin;
    FrameNames names;
    for (std::size_t i = 0; i < art::kSurfacePieces; ++i) names[i] = art::kSurfaceNames[static_cast<std::size_t>(look)][i];
    CutFramePieces(surface, atlas, names);
}

// The builder leaves the surface's own points reading cell coordinates (for the field's tiling
// shader); these surfaces are one flat fill, so their points read the fill picture instead and the
// rim pieces read the atlas directly.
void PointAtAtlas(Mesh& mesh, const render::Atlas& atlas, SurfaceLook look) {
    const render::AtlasRegion* fill = atlas.Find(art::SurfacePictureName(look, art::SurfacePiece::Fill));
    const Vector2 centre = fill ? Vector2{(fill->u0 + fill->u1) / 2, (fill->v0 + fill->v1) / 2} : Vector2{};
    mesh.uv0.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector2 piece = i < mesh.uv1.size() ? mesh.uv1[i] : Vector2{-1.0f, 0.0f};
        mesh.uv0[i] = piece.x < 0.0f ? centre : piece;
    }
}

namespace {

// A colour per teleport pair, so the eye matches an entrance with its exit.
constexpr std::array<Color, 5> kPairColors{{{1.0f, 0.85f, 0.3f, 1.0f},
                                            {0.55f, 0.95f, 1.0f, 1.0f},
                                            {1.0f, 0.55f, 0.85f, 1.0f},
                                            {0.7f, 1.0f, 0.5f, 1.0f},
                                            {1.0f, 0.7f, 0.45f, 1.0f}}};
constexpr int kTrailDots = 6;
constexpr float kFlowPeriod = 1.1f;  // seconds for a river's chevrons to drift one step

}  // namespace

std::vector<int2> BlockerSurfaces::CellsOf(SurfaceLook look, int topRow) {
    std::vector<int2> cells;
    for (const Slot* slot : Slot::all())
        if (slot->position.y <= topRow && Covers(look, *slot)) cells.push_back(slot->position);
    return cells;
}

SlotRenderer* BlockerSurfaces::surface(SurfaceLook look) const {
    return surfaces_[static_cast<std::size_t>(look)].get();
}

void BlockerSurfaces::Reset() {
    // A new field: the old nodes went (or go) with the old folder.
    for (auto& s : surfaces_) s = nullptr;
    for (auto& c : cells_) c.clear();
    teleports_.clear();
    marks_ = nullptr;
    numbers_.clear();
    trails_.clear();
}

void BlockerSurfaces::Update() {
    Refresh();
    Animate();
}

void BlockerSurfaces::Refresh() {
    const FieldAssistant* field = FieldAssistant::main();
    Node* folder = field ? field->sceneFolder.get() : nullptr;
    if (folder != folder_.get()) {
        Reset();
        folder_ = folder;
    }
    if (!folder || !atlas) return;
    const int top = VisibleTopRow();
    for (std::size_t i = 0; i < art::kSurfaceLooks; ++i) {
        const auto look = static_cast<SurfaceLook>(i);
        std::vector<int2> cells = CellsOf(look, top);
        if (cells == cells_[i] && (surfaces_[i] || cells.empty())) continue;
        if (!surfaces_[i]) {
            surfaces_[i] = folder->AddChild(std::string(art::kSurfaceNames[i][0]))->AddPart<SlotRenderer>();
            DressBlockerSurface(*surfaces_[i], *atlas, look);
        }
        cells_[i] = cells;
        surfaces_[i]->Rebuild(std::move(cells));
        if (surfaces_[i]->mesh) PointAtAtlas(*surfaces_[i]->mesh, *atlas, look);
        ++rebuilds_[i];
    }
    std::vector<std::pair<int2, int2>> teleports;
    for (const Slot* slot : Slot::all())
        if (const Teleport* t = slot->GetModifier<Teleport>(); t && t->target)
            teleports.emplace_back(slot->position, t->target->position);
    if (teleports != teleports_) {
        teleports_ = std::move(teleports);
        RebuildTeleportMarks(folder);
    }
}

void BlockerSurfaces::RebuildTeleportMarks(Node* folder) {
    if (Node* old = marks_.get()) old->Destroy();
    marks_ = nullptr;
    numbers_.clear();
    trails_.clear();
    if (teleports_.empty()) return;
    Node* marks = folder->AddChild("TeleportMarks");
    marks_ = marks;
    const float s = SlotSpacing();
    int pair = 0;
    for (const Slot* slot : Slot::all()) {
        const Teleport* t = slot->GetModifier<Teleport>();
        if (!t || !t->target) continue;
        const Color hue = kPairColors[static_cast<std::size_t>(pair) % kPairColors.size()];
        ++pair;
        const Vector2 from = slot->node()->position().xy();
        const Vector2 to = t->target->node()->position().xy();
        // The pair's number in the corner of both rings.
        for (const Vector2 at : {from, to}) {
            Node* label = marks->AddChild("Number");
            label->SetPosition({at.x + 0.3f * s, at.y + 0.3f * s, 0.0f});
            auto* text = label->AddPart<WorldText>();
            text->text = std::to_string(pair);
            text->height = 0.3f * s;
            text->color = hue;
            text->sortingLayerID = layers::kMarkers;
            text->sortingOrder = 3;
            numbers_.emplace_back(text);
        }
        Trail trail{{}, from, to};
        for (int k = 0; k < kTrailDots; ++k) {
            Node* dot = marks->AddChild("Dot");
            auto* sprite = dot->AddPart<Sprite>();
            sprite->picture = std::string(art::names::kParticle);
            sprite->size = {0.22f * s, 0.22f * s};
            sprite->color = {hue.r, hue.g, hue.b, 0.0f};
            sprite->sortingLayerID = layers::kMarkers;
            sprite->sortingOrder = 0;
            trail.dots.emplace_back(dot);
        }
        trails_.push_back(std::move(trail));
    }
    Animate();
}

void BlockerSurfaces::Animate() {
    const float now = static_cast<float>(time().unscaledTime);
    const float phase = now / kFlowPeriod - std::floor(now / kFlowPeriod);
    // The dots run from the entrance to the exit, brightest in the middle of the way.
    for (const Trail& trail : trails_) {
        for (std::size_t k = 0; k < trail.dots.size(); ++k) {
            Node* dot = trail.dots[k].get();
            if (!dot) continue;
            float t = (static_cast<float>(k) + phase) / static_cast<float>(trail.dots.size());
            t = 0.12f + 0.76f * t;
            const Vector2 at = trail.from + (trail.to - trail.from) * t;
            dot->SetPosition({at.x, at.y, 0.0f});
            if (auto* sprite = dot->GetPart<Sprite>()) sprite->color.a = 0.8f * std::sin(3.14159265f * t);
        }
    }
    // Each river's chevrons cross from its cell into the next one, through the gap between the chips,
    // brightest on the border.
    const float s = SlotSpacing();
    for (const Slot* slot : Slot::all()) {
        const River* river = slot->GetModifier<River>();
        Node* flow = river ? river->flow.get() : nullptr;
        if (!flow) continue;
        const float shift = (0.2f + 0.6f * phase) * s;
        flow->SetLocalPosition({shift * static_cast<float>(Utils::X(river->moveDirection)),
                                shift * static_cast<float>(Utils::Y(river->moveDirection)), 0.0f});
        if (auto* sprite = flow->GetPart<Sprite>()) sprite->color.a = 0.4f + 0.6f * std::sin(3.14159265f * phase);
    }
}

}  // namespace cascade
