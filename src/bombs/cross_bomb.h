// CrossBomb: a coloured bomb that fires rays in up to eight directions, `offset` cells wide on each
// side, one ring of cells every 0.06 s, to the edge of the active area and across holes. CrossGrayBomb
// is the same without a colour, for the click rule.
#pragma once

#include <vector>

#include "bombs/bomb_support.h"
#include "core/side.h"

namespace cascade {

// The authored rays of a ray bomb (and of the cross mix).
struct RaySettings {
    int offset = 0;
    bool top = false, topRight = false, right = false, bottomRight = false;
    bool bottom = false, bottomLeft = false, left = false, topLeft = false;

    // The enabled rays: Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, TopLeft.
    std::vector<Side> Sides() const;
};

class CrossBomb : public ColoredChip, public IBomb, public RaySettings {
    CASCADE_PART(CrossBomb)
public:
    Routine Destroying() override;
    int destroyReward() const override { return 3; }
    void Explode() override { Bombs::ExplodeInPlace(this); }
    // A line explosion shows one line per ray.
    void OnCreateDestroyingEffect(Node* effect) override;

    // Hits the cell `distance` steps along `side` from `cell` once: a cell already in `hitCells` is
    // left alone; an active slot there is hit with the context and shows its score.
    static void Hit(int2 cell, int distance, Side side, std::vector<int2>& hitCells, const HitContext& context);
    // The cells of the rays from `center`, each ring of cells out to the active area's edge.
    static std::vector<Slot*> BlastGroup(int2 center, const std::vector<Side>& sides, int offset, Slot* own);
    // The rays' hits from `center`, starting `firstDistance` away, with a wait after every ring.
    static Routine FireRays(int2 center, std::vector<Side> sides, int offset, HitContext context, int firstDistance,
                            float pushRadius, float pushForce);
    // The whole blast of a ray bomb standing at `own`.
    static Routine RayBlast(Slot* own, std::vector<Side> sides, int offset);
};

class CrossGrayBomb : public IChip, public IBomb, public IDestroyable, public ILevelRuleExclusive, public RaySettings {
    CASCADE_PART(CrossGrayBomb)
public:
    Routine Destroying() override;
    int destroyReward() const override { return 3; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Explode() override { Bombs::ExplodeInPlace(this); }
    void OnCreateDestroyingEffect(Node* effect) override;
    bool IsCompatibleWith(const LevelRule* rule) const override;
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

}  // namespace cascade
