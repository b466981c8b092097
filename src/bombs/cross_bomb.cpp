/*
 * Fires rays of hits from a cell, step by step, until each ray leaves the active area. Destroying
 * of either bomb calls RayBlast, which first has BlastGroup collect the slots the rays will cover
 * and then runs FireRays with that group as the hit context. BlastGroup and FireRays walk the same
 * pattern, so a change to the shape of a ray has to be made in both. The line effect gets its
 * sides from the same flags, so picture and hits agree.
 */
#include "bombs/cross_bomb.h"

#include <algorithm>

#include "bombs/particle_effect.h"
#include "bombs/simple_bomb.h"
#include "content/content_presentation.h"
#include "field/slot.h"

namespace cascade {

// The ray flags are members of RaySettings, so their member pointers are cast to the part's class.
#define CASCADE_RAY_FIELD(Type, name) static_cast<decltype(RaySettings::name) Type::*>(&RaySettings::name)
// One field list for both bombs, so their authored ray settings carry the same names.
#define CASCADE_RAY_FIELDS(Type)                                           \
    [](auto& f) {                                                          \
        f.Add("offset", CASCADE_RAY_FIELD(Type, offset))                   \
            .Add("top", CASCADE_RAY_FIELD(Type, top))                      \
            .Add("topRight", CASCADE_RAY_FIELD(Type, topRight))            \
            .Add("right", CASCADE_RAY_FIELD(Type, right))                  \
            .Add("bottomRight", CASCADE_RAY_FIELD(Type, bottomRight))      \
            .Add("bottom", CASCADE_RAY_FIELD(Type, bottom))                \
            .Add("bottomLeft", CASCADE_RAY_FIELD(Type, bottomLeft))        \
            .Add("left", CASCADE_RAY_FIELD(Type, left))                    \
            .Add("topLeft", CASCADE_RAY_FIELD(Type, topLeft));             \
    }

CASCADE_REGISTER_PART(CrossBomb, ColoredChip, CASCADE_RAY_FIELDS(CrossBomb))
CASCADE_REGISTER_PART(CrossGrayBomb, IChip, CASCADE_RAY_FIELDS(CrossGrayBomb))

std::vector<Side> RaySettings::Sides() const {
    const std::pair<bool, Side> flags[] = {{top, Side::Top},       {topRight, Side::TopRight},
                                           {right, Side::Right},   {bottomRight, Side::BottomRight},
                                           {bottom, Side::Bottom}, {bottomLeft, Side::BottomLeft},
                                           {left, Side::Left},     {topLeft, Side::TopLeft}};
    std::vector<Side> sides;
    for (const auto& [on, side] : flags)
        if (on) sides.push_back(side);
    return sides;
}

namespace {

bool HasRay(const std::vector<Side>& sides, Side s) { return std::find(sides.begin(), sides.end(), s) != sides.end(); }

void RemoveRay(std::vector<Side>& sides, Side s) { std::erase(sides, s); }

void SetLineSides(Node* effect, const std::vector<Side>& sides) {
    if (!effect) return;
    if (auto* line = effect->GetPart<LineExplosionEffect>()) line->SetSides(sides);
}

}  // namespace

void CrossBomb::Hit(int2 cell, int distance, Side side, std::vector<int2>& hitCells, const HitContext& context) {
    // The side cells of a wide ray are given as a distance from the ray's own cell; distance 0
    // means that cell itself.
    cell = cell + Utils::ToInt2(side) * distance;
    if (std::find(hitCells.begin(), hitCells.end(), cell) != hitCells.end()) return;
    // Recorded even where no active slot is found, so the cell is not looked up again.
    hitCells.push_back(cell);
    if (Slot* s = Bombs::ActiveSlotAt(cell)) Bombs::HitAndShow(s, context);
}

std::vector<Slot*> CrossBomb::BlastGroup(int2 center, const std::vector<Side>& sides, int offset, Slot* own) {
    std::vector<Slot*> group;
    const auto add = [&group](int2 cell) {
        Slot* s = Slot::HasSlot(cell);
        if (s && std::find(group.begin(), group.end(), s) == group.end()) group.push_back(s);
    };
    if (own) group.push_back(own);
    // Worked on as a copy, because finished rays are erased while the caller still needs the full
    // list.
    std::vector<Side> rays = sides;
    // The loop ends because each ray is erased at its first cell outside the area. A cell without
    // a slot inside the area is only a gap and does not stop the ray.
    for (int d = 1; !rays.empty(); ++d) {
        for (Side s : Utils::allSides) {
            if (!HasRay(rays, s)) continue;
            const int2 p = center + Utils::ToInt2(s) * d;
            if (!Bombs::InActiveArea(p)) {
                RemoveRay(rays, s);
                continue;
            }
            add(p);
            for (int i = 1; i <= offset; ++i) {
                // Two steps of 45 degrees make a right angle, so the extra cells lie on both sides
                // of the ray: with offset 1 each step covers three cells.
                add(p + Utils::ToInt2(Utils::RotateSide(s, -2)) * i);
                add(p + Utils::ToInt2(Utils::RotateSide(s, 2)) * i);
            }
        }
    }
    return group;
}

Routine CrossBomb::FireRays(int2 center, std::vector<Side> sides, int offset, HitContext context, int firstDistance,
                            float pushRadius, float pushForce) {
    // Kept across all steps, since wide rays overlap: with offset 1 the Top and Right rays both
    // reach the cell diagonally between them at distance 1, and it is hit once.
    std::vector<int2> hitCells;
    for (int d = firstDistance; !sides.empty(); ++d) {
        for (Side s : Utils::allSides) {
            if (!HasRay(sides, s)) continue;
            const int2 p = center + Utils::ToInt2(s) * d;
            if (!Bombs::InActiveArea(p)) {
                RemoveRay(sides, s);
                continue;
            }
            // The push comes before the hit and needs an active slot at the ray's own cell; side
            // cells give no push.
            if (const Slot* at = Bombs::ActiveSlotAt(p)) IChip::Explode(at->node()->position(), pushRadius, pushForce);
            Hit(p, 0, Side::Null, hitCells, context);
            for (int i = 1; i <= offset; ++i) {
                Hit(p, i, Utils::RotateSide(s, -2), hitCells, context);
                Hit(p, i, Utils::RotateSide(s, 2), hitCells, context);
            }
        }
        // The step in which the last ray is erased waits as well: one ray starting at distance 1
        // with three cells takes four waits, 0.24 s.
        co_yield WaitSeconds{0.06};
    }
}

Routine CrossBomb::RayBlast(Slot* own, std::vector<Side> sides, int offset) {
    if (!own) co_return;
    const int2 center = own->position;
    const HitContext context(HitReason::BombExplosion, BlastGroup(center, sides, offset, own));
    // Starting at distance 1 leaves the bomb's own slot unhit, although it is in the group.
    co_yield FireRays(center, std::move(sides), offset, context, 1, 3.0f, 13.0f);
}

Routine CrossBomb::Destroying() {
    PlaySound("Destroying");
    PlayAnimation("Destroying");
    co_yield RayBlast(slot.get(), Sides(), offset);
    // The clip runs alongside the blast, so this waits only for what is left of it.
    co_yield WaitWhile{[this] { return AnimationPlaying("Destroying"); }};
}

void CrossBomb::OnCreateDestroyingEffect(Node* effect) { SetLineSides(effect, Sides()); }

Routine CrossGrayBomb::Destroying() {
    PlaySound("Destroying");
    PlayAnimation("Destroying");
    co_yield CrossBomb::RayBlast(slot.get(), Sides(), offset);
    // This bomb is no ColoredChip and asks the animator itself; without one the wait ends at once.
    co_yield WaitWhile{[this] {
        const ContentAnimator* a = animator.get();
        return a && a->IsPlaying("Destroying");
    }};
}

void CrossGrayBomb::OnCreateDestroyingEffect(Node* effect) { SetLineSides(effect, Sides()); }

bool CrossGrayBomb::IsCompatibleWith(const LevelRule* rule) const { return IsRuleOfClass(rule, "MatchClickRule"); }

}  // namespace cascade
