// BlockerSurfaces: draws ice, water, rivers, each dirt layer and the undead blockers as continuous
// surfaces (one SlotRenderer per look, with rim strips and rounded corners), makes the rivers' chevrons
// drift along their flow and links each teleport's entrance to its exit with a numbered pair of marks
// and a trail of dots. A surface is rebuilt only when the set of cells it covers changes (ice breaks,
// water rises); it lives under the field's folder and goes with it. Only a view adds this part, so
// headless play builds none of it.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "art/surface_art.h"
#include "core/int2.h"
#include "platform/render/atlas.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class SlotRenderer;
class WorldText;
class Mesh;

// Gives a renderer the look's layer, rim, inset and atlas pieces.
void DressBlockerSurface(SlotRenderer& surface, const render::Atlas& atlas, art::SurfaceLook look);
// Points the surface's own vertices at the look's fill picture (the rim pieces already read the atlas).
void PointAtAtlas(Mesh& mesh, const render::Atlas& atlas, art::SurfaceLook look);

class BlockerSurfaces : public Part {
    CASCADE_PART(BlockerSurfaces)
public:
    // The atlas whose pictures the surfaces cut; set before the first frame.
    const render::Atlas* atlas = nullptr;

    // The cells of the current field covered by the surface of `look`: pieces not being destroyed, in
    // rows up to `topRow` (a deep level's rows above its window are not drawn), in slot order.
    static std::vector<int2> CellsOf(art::SurfaceLook look, int topRow);

    // Rebuilds the surfaces whose cells changed and the teleport marks when the teleports changed.
    void Refresh();

    // The surface of a look; null until it first had cells.
    SlotRenderer* surface(art::SurfaceLook look) const;
    // How many times the surface of `look` was rebuilt.
    int rebuilds(art::SurfaceLook look) const { return rebuilds_[static_cast<std::size_t>(look)]; }
    // The numbers written at teleport entrances and exits, and the dots between them.
    const std::vector<Handle<WorldText>>& teleportNumbers() const { return numbers_; }

protected:
    void Update() override;

private:
    void Reset();
    void RebuildTeleportMarks(Node* folder);
    void Animate();

    Handle<Node> folder_;
    std::array<Handle<SlotRenderer>, art::kSurfaceLooks> surfaces_;
    std::array<std::vector<int2>, art::kSurfaceLooks> cells_;
    std::array<int, art::kSurfaceLooks> rebuilds_{};
    // Teleport entrance and exit cells as last drawn.
    std::vector<std::pair<int2, int2>> teleports_;
    Handle<Node> marks_;
    std::vector<Handle<WorldText>> numbers_;
    // Per teleport pair: the dots, and the world points they run between.
    struct Trail {
        std::vector<Handle<Node>> dots;
        Vector2 from, to;
    };
    std::vector<Trail> trails_;
};

}  // namespace cascade
