/*
 * Keeps the shared table of falling strategies and implements both: a direct fall into a free
 * slot, and a fall that may also slide diagonally past obstacles. A caller finds a strategy by
 * name, may skip a resting chip when MayFall says no, and otherwise asks GetFallingSlot for the
 * slot to enter. The sliding strategy also needs Initialize for a level, which subscribes it to
 * playing-mode changes. A switch to Gravity then rebuilds the set of generator-fed slots that its
 * slide test consults.
 */
#include "physics/chip_physic.h"
#include "platform/scene/world_state.h"

#include <cctype>

#include "content/slot_piece.h"
#include "core/utils.h"
#include "field/slot.h"
#include "physics/realistic_chip_physic.h"
#include "physics/straight_chip_physic.h"
#include "platform/random.h"
#include "session/project.h"

namespace cascade {

namespace {

// `instances` owns the strategies and `byName` only points at them. The pointers hold because the
// objects sit behind unique_ptr and do not move when the vector grows.
struct Registry {
    std::vector<std::unique_ptr<IChipPhysic>> instances;
    std::map<std::string, IChipPhysic*> byName;

    Registry() {
        instances.push_back(std::make_unique<StraightChipPhysic>());
        instances.push_back(std::make_unique<RealisticChipPhysic>());
        for (const auto& p : instances) byName.emplace(IChipPhysic::GetName(p.get()), p.get());
    }
};

// The strategies keep per-level state, so each game has its own.
Registry& TheRegistry() { return WorldState::Of<Registry>(); }

bool Contains(const std::vector<Handle<Slot>>& list, const Slot* slot) {
    for (const Handle<Slot>& h : list)
        if (h.get() == slot) return true;
    return false;
}

}  // namespace

const std::map<std::string, IChipPhysic*>& IChipPhysic::physics() { return TheRegistry().byName; }

// The map is sorted by name, so with no strategy marked as default the fallback is the
// alphabetically first one: "Realistic" before "Straight". The result is null only for an empty
// table.
IChipPhysic* IChipPhysic::defaultPhysic() {
    const auto& all = physics();
    for (const auto& [name, physic] : all)
        if (physic->isDefault()) return physic;
    return all.empty() ? nullptr : all.begin()->second;
}

IChipPhysic* IChipPhysic::Find(const std::string& name) {
    const auto& all = physics();
    const auto it = all.find(name);
    return it == all.end() ? defaultPhysic() : it->second;
}

// Null is accepted and counts as not available, so neighbour lookups can be passed in unchecked.
bool IChipPhysic::IsAvailableForFalling(const Slot* slot) { return slot && !slot->chip() && !slot->block; }

std::string IChipPhysic::NameOfType(const std::string& typeName) {
    static const std::string suffix = "ChipPhysic";
    std::string base = typeName;
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix.
    if (base.size() >= suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
        base.erase(base.size() - suffix.size());
    std::string out;
    for (std::size_t i = 0; i < base.size(); ++i) {
        // The first letter gets no space before it, and a run of capitals is split letter by
        // letter: "ABChipPhysic" gives "A B".
        if (i > 0 && std::isupper(static_cast<unsigned char>(base[i]))) out.push_back(' ');
        out.push_back(base[i]);
    }
    return out;
}

std::string IChipPhysic::GetName(const IChipPhysic* physic) { return physic ? NameOfType(physic->typeName()) : ""; }

// Straight -------------------------------------------------------------------------------------

Slot* StraightChipPhysic::GetFallingSlot(Slot* current) {
    if (!current) return nullptr;
    // Every resting chip asks each frame of a fall, so the usual handful of targets is gathered
    // without allocating.
    constexpr int kInline = 8;
    Slot* inlineTargets[kInline];
    std::vector<Slot*> moreTargets;
    int count = 0;
    for (const auto& [side, target] : current->falling) {
        Slot* t = target.get();
        if (!IsAvailableForFalling(t)) continue;
        if (count < kInline) inlineTargets[count] = t;
        else moreTargets.push_back(t);
        // `count` covers both stores, so with ten targets index 7 is the last inline one and index
        // 9 is moreTargets[1].
        ++count;
    }
    if (count == 0) return nullptr;
    const auto at = [&](int i) { return i < kInline ? inlineTargets[i] : moreTargets[static_cast<std::size_t>(i - kInline)]; };
    // A single target is returned without a draw, so the random sequence advances only where there
    // is a real choice.
    if (count == 1) return at(0);
    // Valid indices end at count - 1, so this relies on Range leaving out its upper bound.
    return at(Random::engine().Range(0, count));
}

bool StraightChipPhysic::MayFall(const Slot* current) const {
    if (!current) return false;
    for (const auto& [side, target] : current->falling)
        if (IsAvailableForFalling(target.get())) return true;
    return false;
}

// Realistic ------------------------------------------------------------------------------------

bool RealisticChipPhysic::MayFall(const Slot* s) const {
    // Mirrors GetFallingSlot up to its random draw: it ends without one only when nothing lies below
    // or the chip below is about to move on.
    if (!s) return false;
    // Only the first link with a live target counts, the same choice GetFallingSlot makes. The two
    // must change together, or a caller would skip chips that could move.
    const Slot* below = nullptr;
    for (const auto& [side, target] : s->falling) {
        if (const Slot* t = target.get()) {
            below = t;
            break;
        }
    }
    if (!below) return false;
    if (IsAvailableForFalling(below)) return true;
    const IChip* belowChip = below->chip();
    // True even when both slides would turn out to be impossible, because GetFallingSlot draws its
    // random number before it tests them. Answering false there would skip that draw and shift
    // later random results.
    return !(belowChip && belowChip->falling);
}

// The set holds raw slot pointers, so it has to be emptied with the lists before slots of a new
// level are looked up in it.
void RealisticChipPhysic::Initialize() {
    straightSlots.clear();
    closed.clear();
    opened.clear();
    straightSet_.clear();
    // Project::ClearDelegates drops listeners between levels; removing our old id first keeps
    // exactly one subscription whether or not that happened.
    if (listener_) Project::onPlayingModeChanged().RemoveListener(listener_);
    listener_ = Project::onPlayingModeChanged().AddListener([this](PlayingMode mode) { OnStartFalling(mode); });
}

// A breadth-first search from the generator slots along the falling links. If a generator slot A
// falls to B and B to C, all three become straight slots; if B is blocked, the search stops at A
// and C is not reached by that path. The result stands until the next switch to Gravity, so a
// block removed in between does not extend it.
void RealisticChipPhysic::OnStartFalling(PlayingMode mode) {
    if (mode != PlayingMode::Gravity) return;
    closed.clear();
    opened.clear();
    straightSlots.clear();
    straightSet_.clear();

    for (Slot* s : Slot::all()) {
        if (s->block) continue;
        // Generators are recognised by class name, so a modifier whose class name merely contains
        // "SlotGenerator" counts too. Renaming the class without changing this text would leave
        // the search with no starting points.
        const bool generator = s->CheckModifier([](const ISlotModifier* m) {
            return m->Class().name().find("SlotGenerator") != std::string::npos;
        });
        if (!generator) continue;
        opened.emplace_back(s);
        straightSlots.emplace_back(s);
        straightSet_.insert(s);
    }
    while (!opened.empty()) {
        // Copied rather than referenced, since the erase below would invalidate a reference into
        // the vector.
        Handle<Slot> current = opened.front();
        opened.erase(opened.begin());
        closed.push_back(current);
        if (!current) continue;
        for (const auto& [side, target] : current->falling) {
            Slot* t = target.get();
            if (!t || t->block) continue;
            // A slot enters straightSet_ as it is queued, so it is queued once even where falling
            // paths merge or form a loop; this is what makes the search end.
            if (straightSet_.contains(t) || Contains(opened, t) || Contains(closed, t)) continue;
            straightSlots.emplace_back(t);
            straightSet_.insert(t);
            opened.emplace_back(t);
        }
    }
}

bool RealisticChipPhysic::IsStraightSlot(const Slot* slot) const { return slot && straightSet_.contains(slot); }

Slot* RealisticChipPhysic::GetFallingSlot(Slot* s) {
    if (!s) return nullptr;
    Side direction = Side::Null;
    Slot* below = nullptr;
    for (const auto& [side, target] : s->falling) {
        if (Slot* t = target.get()) {
            // The side of the link is kept because the diagonals and the slot above are worked out
            // from it.
            direction = side;
            below = t;
            break;
        }
    }
    if (!below) return nullptr;
    // A straight fall takes precedence over slides and uses no random number.
    if (IsAvailableForFalling(below)) return below;

    IChip* belowChip = below->chip();
    if (belowChip && belowChip->falling) return nullptr;  // it is about to move on: wait for it
    // A falling chip below has already led to a return, so only the block is left to test here.
    const bool belowResting = belowChip && !below->block;
    const Slot* above = s->nearSlot(Utils::MirrorSide(direction));
    const IChip* aboveChip = above ? above->chip() : nullptr;
    const bool aboveResting = aboveChip && !above->block && !aboveChip->falling;
    // A chip held between resting chips above and below may still slide, but only where the side
    // slot is missing or blocked; CheckTarget refuses it an empty side slot.
    const bool locked = belowResting && aboveResting;

    // The draw decides only which diagonal is tried first, so chips do not favour one side. With k
    // = 1 the order is -1, then 1, and the second is tried if the first is refused.
    const int k = Random::engine().Value() > 0.5f ? 1 : -1;
    Slot* target = nullptr;
    if (CheckTarget(s, locked, direction, -k, target)) return target;
    if (CheckTarget(s, locked, direction, k, target)) return target;
    return nullptr;
}

// `target` is written only when the result is true.
bool RealisticChipPhysic::CheckTarget(Slot* s, bool locked, Side direction, int o, Slot*& target) const {
    // One step of rotation gives the diagonal and two steps the slot beside `s` on the same hand,
    // which for a downward fall lies directly above the diagonal one.
    const Side diagonal = Utils::RotateSide(direction, o);
    const Side side = Utils::RotateSide(direction, 2 * o);
    Slot* candidate = s->nearSlot(diagonal);
    if (!IsAvailableForFalling(candidate)) return false;
    const Slot* n = s->nearSlot(side);
    // A chip in an open side slot has the straight way into the candidate, so the slide gives way
    // to it.
    if (n && !n->block && n->chip()) return false;
    // With no side slot, or a blocked one, no chip can drop into the candidate from there, so
    // neither `locked` nor the straight set matters.
    if (!n || n->block) {
        target = candidate;
        return true;
    }
    // The side slot is empty: slide only where no generator refills the target from above.
    if (locked || IsStraightSlot(candidate)) return false;
    target = candidate;
    return true;
}

}  // namespace cascade
