/*
 * Turns a swipe into a swap of two neighbouring chips, clears the matches on the field, leaves
 * bombs in their place and flashes a possible move when the player waits too long. A swipe passes
 * from Control through SwapByPlayer to SwapByPlayerRoutine, which either mixes the two chips or
 * exchanges them and takes the exchange back when no match comes of it. Matches from there or from
 * the Matching phase go to MatchSolutions. The searches share one grid, which has to be read anew
 * before each analysis. The last swapped slots decide where a bomb lands, and a running count of
 * matches feeds the combo score in the Gravity phase.
 */
#include "rules/match_three_swap_rule.h"
#include "platform/scene/world_state.h"

#include <algorithm>
#include <cmath>

#include "content/chip_mix.h"
#include "core/content.h"
#include "core/easing.h"
#include "core/utils.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/log.h"
#include "platform/random.h"
#include "rules/control_assistant.h"
#include "rules/match_analysis.h"
#include "rules/rule_services.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"

namespace cascade {

namespace {
// Lives in the world state rather than in a rule object, which lets lastSwaped be called without
// one. The entries are handles, so a slot destroyed since the swap reads as null.
struct LastSwap {
    std::vector<Handle<Slot>> slots;
};
}  // namespace

std::vector<Handle<Slot>>& MatchThreeSwapRule::lastSwaped() { return WorldState::Of<LastSwap>().slots; }

CASCADE_REGISTER_PART(MatchThreeSwapRule, LevelRule, [](auto& f) {
    f.Add("combinations", &MatchThreeSwapRule::combinations)
        .Add("oneChipsSwaps", &MatchThreeSwapRule::oneChipsSwaps)
        .Add("bombMixes", &MatchThreeSwapRule::bombMixes)
        .Add("squares", &MatchThreeSwapRule::squares)
        .Add("swapOnlyInWaitMode", &MatchThreeSwapRule::swapOnlyInWaitMode)
        .Add("swap_duration", &MatchThreeSwapRule::swap_duration)
        .Add("hint_delay", &MatchThreeSwapRule::hint_delay);
})

namespace {

// Also false for null, because a dynamic_cast of a null pointer gives null.
bool PlainChip(const ISlotContent* piece) {
    return dynamic_cast<const IChip*>(piece) && !dynamic_cast<const IBomb*>(piece);
}

// The null test comes first for a reason: a stored handle whose slot is gone also yields null and
// would otherwise compare equal to a null slot.
bool IsLastSwaped(const Slot* slot) {
    const auto& swaped = MatchThreeSwapRule::lastSwaped();
    return slot && std::any_of(swaped.begin(), swaped.end(), [slot](const Handle<Slot>& h) { return h.get() == slot; });
}

// Exchanges the chips of two slots. With keepLocal each chip keeps its offset from its slot, so a
// trial exchange and its undo leave the nodes exactly as they were (the motion routine of a chip
// reads any offset as a fall).
void ExchangeChips(Slot* a, Slot* b, bool keepLocal) {
    // Both chips and both offsets are taken before the first SetChip, which already replaces what
    // slot a holds. Either chip may be null, so a chip can also trade places with an empty slot.
    IChip* chipA = a->chip();
    IChip* chipB = b->chip();
    const Vector3 localA = chipA ? chipA->node()->localPosition() : Vector3::zero();
    const Vector3 localB = chipB ? chipB->node()->localPosition() : Vector3::zero();
    a->SetChip(chipB);
    b->SetChip(chipA);
    if (chipA) chipA->node()->SetLocalPosition(keepLocal ? localA : Vector3::zero());
    if (chipB) chipB->node()->SetLocalPosition(keepLocal ? localB : Vector3::zero());
}

// Tells only whether the shape suits; ChooseBombs checks the piece count itself. The arms must
// agree exactly: a combination whose vertical() is false refuses a solution that has a vertical
// arm besides its horizontal one.
bool Fits(const Combination& combination, const Solution& solution, bool squares) {
    switch (combination.type) {
        case Combination::Type::Any:
        case Combination::Type::Lined: return true;
        case Combination::Type::Square: return squares && solution.square;
        case Combination::Type::Horizontal:
        case Combination::Type::Vertical:
        case Combination::Type::Cross:
            return solution.horizontal == combination.horizontal() && solution.vertical == combination.vertical();
    }
    // Reached only by a type value outside the cases above; such a row fits nothing.
    return false;
}

// Indexed by level - 1, so level 3 is "3combo". PlayComboFeedback looks these names up in
// scoreBonus, so they have to be spelled as in that table.
const char* const kComboNames[] = {"combo", "2combo", "3combo", "4combo", "5combo", "6combo"};

}  // namespace

std::vector<std::string> MatchThreeSwapRule::GetSoundNames() const { return {"SwapBegin", "SwapFailed"}; }

// The hint is started as a routine of its own, so the Wait phase ends here at once, while the
// Matching phase is held until MatchSolutions has finished.
Routine MatchThreeSwapRule::SessionModes(PlayingMode m) {
    switch (m) {
        case PlayingMode::Wait:
            // A delay of zero or less turns hints off.
            if (hint_delay > 0.0f) StartRoutine(ShowHint());
            co_return;
        case PlayingMode::Matching: {
            std::vector<Solution> solutions = FindSolutions();
            if (!solutions.empty()) co_yield MatchSolutions(std::move(solutions));
            co_return;
        }
        case PlayingMode::Gravity:
            // The count is read one frame later, so matches added during that frame still belong
            // to this combo. Resetting it afterwards makes the next combo start from nothing.
            co_yield NextFrame{};
            PlayComboFeedback(matchTrick);
            matchTrick = 0;
            co_return;
        default:
            co_return;
    }
}

// A level is passed when trick is greater than it. With trick 3, levels 2 and 1 are passed: the
// scores of "2combo" and "combo" are both added and "2combo" is shown. A single match passes none.
void MatchThreeSwapRule::PlayComboFeedback(int trick) {
    SessionInfo* session = SessionInfo::current();
    const ScoreBonus* shown = nullptr;
    // Highest first: every passed threshold adds its score, only the highest is shown.
    for (int level = 6; level >= 1; --level) {
        if (trick <= level) continue;
        const std::string name = kComboNames[level - 1];
        const auto it = std::find_if(scoreBonus.begin(), scoreBonus.end(),
                                     [&name](const ScoreBonus& b) { return b.name == name; });
        // A level without a row in the table adds nothing, and the next lower one that has a row
        // may be shown instead.
        if (it == scoreBonus.end()) continue;
        if (session) session->AddScorePoint(it->score);
        if (!shown) shown = &*it;
    }
    if (!shown) return;
    RuleServices::ShowFeedback(shown->name, shown->text, shown->score, shown->clip);
    Log::Debug("combo feedback \"{}\": {} +{}", shown->name, shown->text, shown->score);
}

// ---- input ----

void MatchThreeSwapRule::Control(bool isBegan, bool isPress, bool isOverUI, Vector2 point) {
    if (isBegan) {
        // A touch that starts on the interface is not a swipe on the field.
        if (isOverUI) {
            // Without this a slot pressed earlier could still be swiped by a touch that began on
            // the interface.
            pressedSlot = nullptr;
            return;
        }
        startPoint = point;
        pressedSlot = ControlAssistant::SlotAtPoint(point);
    }
    if (!isPress || isOverUI || !pressedSlot) return;
    const Vector2 d = point - startPoint;
    const Project* project = Project::main();
    const float offset = project ? project->slot_offset : 0.7f;
    // The distance is measured from where the touch began, not from the last frame. With the
    // fallback offset of 0.7 the swipe counts once it is longer than 0.35.
    if (d.Magnitude() <= offset * 0.5f) return;
    const Vector2 direction = d.Normalized();
    for (Side side : Utils::straightSides) {
        const Vector2 sideVector{Utils::Cos(side), Utils::Sin(side)};
        // Within 45 degrees, with a little slack so an exact diagonal still counts for both sides.
        if (Vector2::Dot(direction, sideVector) < std::cos(45.0f * kDeg2Rad) - 1e-5f) continue;
        // The loop does not stop at the first side, so an exact diagonal asks for two swaps.
        // SwapByPlayerRoutine tests and sets swaping without yielding in between, so the second
        // goes ahead only if the first was refused.
        Slot* slot = pressedSlot.get();
        if (slot && slot->chip()) SwapByPlayer(slot, side);
    }
    // One press gives at most one swipe, even when the swap was refused; the next needs a new
    // touch.
    pressedSlot = nullptr;
}

void MatchThreeSwapRule::SwapByPlayer(Slot* slot, Side side) {
    if (!slot) return;
    Slot* neighbour = slot->nearSlot(side);
    if (!neighbour) return;
    // Wait always permits a swap. Matching and Gravity permit one only while swapOnlyInWaitMode is
    // off, and any other mode refuses.
    const PlayingMode m = GetMode();
    const bool allowed = m == PlayingMode::Wait ||
                         ((m == PlayingMode::Matching || m == PlayingMode::Gravity) && !swapOnlyInWaitMode);
    if (allowed) StartRoutine(SwapByPlayerRoutine(slot, neighbour));
}

// Neither slot may be null. Uses the same oneChipsSwaps setting that analysisSettings gives the
// searches, so the swaps a player may make and the moves that are found follow one setting.
bool MatchThreeSwapRule::CanSwap(const Slot* a, const Slot* b) const {
    const ISlotContent* currentA = a->GetCurrentContent();
    const ISlotContent* currentB = b->GetCurrentContent();
    return SwapAllowed(currentA && currentA->asChip(), static_cast<bool>(a->block), currentB && currentB->asChip(),
                       static_cast<bool>(b->block), oneChipsSwaps);
}

// ---- the swap ----

Routine MatchThreeSwapRule::SwapByPlayerRoutine(Slot* aSlot, Slot* bSlot) {
    SessionInfo* session = SessionInfo::current();
    // The refusals down to the chip checks all come before swaping is set, so ending early leaves
    // nothing to undo.
    if (!session || !session->isPlaying || session->GetMovesCount() < 1 || swaping) co_return;
    if (!aSlot || !bSlot || aSlot == bSlot || !aSlot->isActiveSlot || !bSlot->isActiveSlot) co_return;
    if (!CanSwap(aSlot, bSlot)) co_return;

    // From here on only the handles may be used: slots and chips can be destroyed during the
    // yields below, which would leave aSlot and bSlot dangling.
    Handle<Slot> a(aSlot);
    Handle<Slot> b(bSlot);
    Handle<IChip> chipA(aSlot->chip());
    Handle<IChip> chipB(bSlot->chip());
    // An empty side is accepted, since CanSwap has already ruled on it, but a chip that is present
    // must be at rest, interactive and not on its way out.
    for (IChip* chip : {chipA.get(), chipB.get()}) {
        if (!chip) continue;
        if (!Slot::IsInteractive(chip->slot.get()) || chip->destroying() || chip->isBeingDestroyed() || chip->falling)
            co_return;
    }

    const BombMix* mixRow = chipA && chipB ? FindMix(chipA.get(), chipB.get()) : nullptr;
    swaping = true;
    RuleServices::PlaySound("SwapBegin");

    bool success = false;
    std::vector<Solution> solutions;
    if (mixRow) {
        co_yield MixRoutine(a, b, chipA, chipB, *mixRow);
        success = true;
    } else {
        const Vector3 posA = a->node()->position();
        const Vector3 posB = b->node()->position();
        // Slots in one column bow sideways, other pairs bow up and down, so the curve always
        // leaves the line between the two slots.
        const Vector3 perpendicular = a->x() == b->x() ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
        // Keeps the division in place() defined when swap_duration is zero.
        const float duration = std::max(swap_duration, 1e-4f);
        // Draws the swap at a given time. Halfway t is 0.5, the sine is about 1, and the chips
        // stand 0.2 to either side of the midpoint, so they pass around each other. Works in world
        // positions, so it does not matter which slot owns a chip at the moment.
        auto place = [&](float progress) {
            const float t = EasingFunctions::easeInOutQuad(Clamp01(progress / duration));
            const Vector3 bow = perpendicular * (std::sin(t * 3.14f) * 0.2f);
            if (IChip* c = chipA.get()) c->node()->SetPosition(Vector3::Lerp(posA, posB, t) + bow);
            if (IChip* c = chipB.get()) c->node()->SetPosition(Vector3::Lerp(posB, posA, t) - bow);
        };

        float progress = 0.0f;
        while (progress < duration) {
            place(progress);
            co_yield NextFrame{};
            progress += time().deltaTime;
        }
        // A slot vanished during the animation. The flag has to be cleared on this way out too, or
        // no further swap would ever start.
        if (!a || !b) {
            swaping = false;
            co_return;
        }
        // The loop above can end short of the final position; the zero offset set here puts each
        // chip exactly on its new slot.
        ExchangeChips(a.get(), b.get(), false);
        // The swap carried both chips: they rest in their new slots, though their own motion saw
        // them moved and marked them falling. A falling chip lies in no line, so without this a
        // universal chip swapped with a chip its line needs would find no match.
        for (IChip* chip : {chipA.get(), chipB.get()})
            if (chip) chip->falling = false;
        // Both ends are examined, as either chip may complete a line. The two results may share
        // pieces; MatchSolutions sorts that out through SelectNonOverlapping.
        if (auto s = MatchAnaliz(a.get())) solutions.push_back(std::move(*s));
        if (auto s = MatchAnaliz(b.get())) solutions.push_back(std::move(*s));

        if (solutions.empty()) {
            RuleServices::PlaySound("SwapFailed");
            // Plays the same curve backwards. Progress starts at or slightly beyond duration,
            // which the clamp in place() absorbs. The chips belong to the exchanged slots until
            // the second exchange below gives them back.
            while (progress > 0.0f) {
                place(progress);
                co_yield NextFrame{};
                progress -= time().deltaTime;
            }
            if (a && b) ExchangeChips(a.get(), b.get(), false);
        } else {
            success = true;
        }
        // The swap set the positions itself; the chips are at rest in their slots.
        for (IChip* chip : {chipA.get(), chipB.get()})
            if (chip) chip->falling = false;
    }

    // Released before the matches are played out, so a further swap need not wait for the flight
    // of this one.
    swaping = false;
    // Generators only refill while the session manager is active.
    if (SessionAssistant* sessions = SessionAssistant::main()) sessions->SetEnabled(true);
    // A failed swap costs no move and leaves lastSwaped as it was.
    if (!success) co_return;
    Project::onSwapSuccess().Invoke();
    session->BurnMove();
    ++session->swapEvent;
    lastSwaped() = {a, b};
    // From Wait the solutions found above served only as proof of success, since the Matching
    // phase searches the whole field again. In the other modes they are matched right here; after
    // a mix the list is empty and nothing follows.
    if (GetMode() == PlayingMode::Wait) SetMode(PlayingMode::Matching);
    else if (!solutions.empty()) co_yield MatchSolutions(std::move(solutions));
}

Routine MatchThreeSwapRule::MixRoutine(Handle<Slot> a, Handle<Slot> b, Handle<IChip> chipA, Handle<IChip> chipB,
                                       BombMix row) {
    // Only chipA travels; chipB stays where it is. The row comes by value, so the table may change
    // while this routine waits. Progress stays below duration inside the loop, so the ratio needs
    // no clamp.
    const Vector3 posA = a->node()->position();
    const Vector3 posB = b->node()->position();
    const float duration = std::max(swap_duration, 1e-4f);
    for (float progress = 0.0f; progress < duration; progress += time().deltaTime) {
        if (IChip* c = chipA.get())
            c->node()->SetPosition(Vector3::Lerp(posA, posB, EasingFunctions::easeInOutQuad(progress / duration)));
        co_yield NextFrame{};
    }
    if (IChip* c = chipA.get()) c->node()->SetPosition(posB);

    // The mix object runs the combined effect; without a mix prototype the pair only vanishes.
    Handle<ILiveContent> mix;
    if (Node* prototype = row.mix.get())
        if (auto* live = prototype->GetPart<ILiveContent>()) {
            mix = Content::Emit<ILiveContent>(live);
            if (mix) mix->node()->SetPosition(chipB ? chipB->node()->position() : posB);
        }
    // The caller stores the same pair only after this routine has ended, so it is set here for the
    // mix and the hits below.
    lastSwaped() = {a, b};
    if (auto* chipMix = dynamic_cast<IChipMix*>(mix.get())) {
        const std::string prototypeName = chipMix->node()->name();
        try {
            chipMix->Prepare(chipA.get(), chipB.get());
            chipMix->Activate();
        } catch (const ContentError& e) {
            // A table row that pairs its chips with the wrong kind of mix: the pair only vanishes.
            Log::Error("MatchThreeSwapRule: mix {}: {}", prototypeName, e.what());
            chipMix->Kill();
        }
    }
    ++matchDate;
    std::vector<Slot*> slots;
    for (const Handle<Slot>& s : {a, b})
        if (s) slots.push_back(s.get());
    // The pair leaves its slots before they are hit, so the hits go to whatever else the slots
    // hold.
    for (const Handle<IChip>& chip : {chipA, chipB})
        if (IChip* c = chip.get())
            if (Slot* s = c->slot.get()) s->DetachContent(c);
    const HitContext context(HitReason::Matching, slots);
    for (Slot* s : slots) s->Hit(context);
    for (const Handle<IChip>& chip : {chipA, chipB})
        if (IChip* c = chip.get()) {
            c->slot = nullptr;
            c->Hide();
        }
    mixTrick = true;
    // A mix counts as one match towards the combo.
    ++matchTrick;
    while (mix) co_yield NextFrame{};
}

// ---- matching ----

MatchSettings MatchThreeSwapRule::analysisSettings() const {
    // The index is brought in line with bombMixes on every call, before its address is handed out.
    // The settings point into this rule and must not outlive it.
    mixIndex_.Sync(bombMixes);
    return {squares, oneChipsSwaps, &mixIndex_};
}

std::vector<Solution> MatchThreeSwapRule::FindSolutions() {
    grid_.Read();
    return MatchAnalysis(grid_, analysisSettings()).Solutions();
}

std::optional<Solution> MatchThreeSwapRule::MatchAnaliz(Slot* slot) {
    if (!slot) return std::nullopt;
    // Passing the slot as the extra one gives it a cell even when it is not in the field's list;
    // otherwise IndexOf could return kNone.
    grid_.Read(slot);
    return MatchAnalysis(grid_, analysisSettings()).SolutionAt(grid_.IndexOf(slot));
}

// Chooses among the pieces that meet the condition: a last swapped slot first, then for lines the
// crossing, then the middle entry, then a random one. A square tries its anchor slot instead and
// finally accepts any piece, so it may return a slot whose piece fails the condition. Lines give
// null when nothing qualifies.
Slot* MatchThreeSwapRule::GetCenteredSlot(const Solution& solution,
                                         const std::function<bool(const ISlotContent*)>& condition) const {
    std::vector<ISlotContent*> pieces;
    for (const Handle<ISlotContent>& h : solution.contents)
        if (ISlotContent* p = h.get(); p && p->slot) pieces.push_back(p);
    std::vector<ISlotContent*> meeting;
    for (ISlotContent* p : pieces)
        if (condition(p)) meeting.push_back(p);

    // The player's swapped slot wins.
    for (ISlotContent* p : meeting)
        if (IsLastSwaped(p->slot.get())) return p->slot.get();

    auto randomOf = [](const std::vector<ISlotContent*>& list) -> Slot* {
        ISlotContent* picked = Utils::GetRandom(list);
        return picked ? picked->slot.get() : nullptr;
    };

    if (!solution.square) {
        if (solution.vertical && solution.horizontal) {
            // The corner or crossing: the piece in line with every other one.
            for (ISlotContent* p : meeting) {
                // For an L with its corner at (2,3) and arms through (4,3) and (2,5), the corner
                // shares a row or column with every piece, while (3,3) fails against (2,4). Only
                // pieces that meet the condition are compared, so a bomb on the corner can leave
                // no candidate here.
                const int2 at = p->slot->position;
                const bool inLine = std::all_of(meeting.begin(), meeting.end(), [at](const ISlotContent* q) {
                    return q->slot->position.x == at.x || q->slot->position.y == at.y;
                });
                if (inLine) return p->slot.get();
            }
        }
        // An index into the order of contents, which begins with the anchor, not a position on the
        // field: a count of 5 picks contents[2].
        const std::size_t middle = static_cast<std::size_t>(solution.count / 2);
        if (middle < solution.contents.size()) {
            ISlotContent* p = solution.contents[middle].get();
            if (p && p->slot && condition(p)) return p->slot.get();
        }
        return randomOf(meeting);
    }

    Slot* anchorSlot = Slot::HasSlot(solution.position());
    if (anchorSlot) {
        const ISlotContent* current = anchorSlot->GetCurrentContent();
        if (current && condition(current)) return anchorSlot;
    }
    if (!meeting.empty()) return randomOf(meeting);
    return randomOf(pieces);
}

// The matched chips fly together into their bomb slot while they are destroyed.
struct MatchThreeSwapRule::Flight {
    // A handle, because the piece may be gone before the flight ends; FlyTogether then skips it.
    Handle<ISlotContent> piece;
    Vector3 from;
    Vector3 to;
};

// The order matters. Bomb slots are chosen while the pieces still sit in their slots, the hits
// come before the new bombs so that those are not struck by their own match, and the flight comes
// last. Everything up to the flight happens without yielding.
Routine MatchThreeSwapRule::MatchSolutions(std::vector<Solution> solutions) {
    SessionInfo* session = SessionInfo::current();
    if (!session || !session->isPlaying) co_return;
    std::vector<Solution> accepted = SelectNonOverlapping(std::move(solutions));
    const int date = ++matchDate;
    ChooseBombs(accepted);
    HitSolutions(accepted);
    if (accepted.empty()) co_return;
    PlaceBombs(accepted, date);
    co_yield FlyTogether(Flights(accepted));
}

// The first row that fits wins, so the order of combinations decides. If a row of type Any with
// minCount 4 stands before one with minCount 5, a match of 5 takes the former.
void MatchThreeSwapRule::ChooseBombs(std::vector<Solution>& accepted) {
    for (Solution& solution : accepted) {
        solution.bomb = nullptr;
        Slot* slot = GetCenteredSlot(solution, PlainChip);
        if (!slot) {
            // Only bombs matched: they go off, and nothing new is left.
            solution.bombSlot = GetCenteredSlot(solution, [](const ISlotContent*) { return true; });
            continue;
        }
        solution.bombSlot = slot;
        for (const Combination& combination : combinations) {
            if (combination.minCount > solution.count) continue;
            if (!Fits(combination, solution, squares)) continue;
            // A swapped slot that receives a bomb is used up, so a later solution in this round is
            // not drawn to it. Handles of vanished slots are dropped as well.
            std::erase_if(lastSwaped(), [slot](const Handle<Slot>& h) { return !h || h.get() == slot; });
            solution.bomb = combination.bomb;
            break;
        }
    }
}

void MatchThreeSwapRule::HitSolutions(const std::vector<Solution>& accepted) {
    for (const Solution& solution : accepted) {
        std::vector<Slot*> slots;
        std::vector<ISlotContent*> pieces;
        // Both lists are completed before the first hit, because the context needs every slot of
        // the solution. They run in parallel: slots[i] is where pieces[i] lay, even if a hit
        // changes the piece's own link.
        for (const Handle<ISlotContent>& h : solution.contents)
            if (ISlotContent* p = h.get(); p && p->slot) {
                pieces.push_back(p);
                slots.push_back(p->slot.get());
            }
        const HitContext context(HitReason::Matching, slots);
        int points = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            pieces[i]->birthDate = -1;
            points += slots[i]->Hit(context);
        }
        // Counted per solution, so one swap that makes two matches already passes the first combo
        // level.
        ++matchTrick;
        const Slot* at = solution.bombSlot.get();
        Log::Debug("match score {} at ({}, {}) in colour {}", points * 10, at ? at->x() : solution.x,
                   at ? at->y() : solution.y, static_cast<int>(solution.color));
        // Points are shown times ten: 7 points appear as 70. Nothing is shown without a callback,
        // a slot to show it at, or points.
        if (const auto& show = Slot::showScore(); show && at && points > 0) show(at->node()->position(), std::to_string(points * 10), solution.color, 1.0f);
    }
}

void MatchThreeSwapRule::PlaceBombs(const std::vector<Solution>& accepted, int date) {
    FieldAssistant* field = FieldAssistant::main();
    if (!field) return;
    for (const Solution& solution : accepted) {
        // No bomb means that no combination fitted or that only bombs matched.
        if (!solution.bomb || !solution.bombSlot) continue;
        if (ISlotContent* bomb = field->Add(solution.bomb.get(), solution.bombSlot.get(), solution.color))
            bomb->birthDate = date;
    }
}

std::vector<MatchThreeSwapRule::Flight> MatchThreeSwapRule::Flights(const std::vector<Solution>& accepted) {
    std::vector<Flight> flights;
    for (const Solution& solution : accepted) {
        const Slot* target = solution.bombSlot.get();
        if (!target) continue;
        for (const Handle<ISlotContent>& h : solution.contents) {
            ISlotContent* piece = h.get();
            // Matched bombs do not join the flight, and a piece without a slot has no starting
            // point to read.
            if (!piece || !PlainChip(piece) || piece->isBeingDestroyed() || !piece->slot) continue;
            flights.push_back({h, piece->slot->node()->position(), target->node()->position()});
        }
    }
    return flights;
}

Routine MatchThreeSwapRule::FlyTogether(std::vector<Flight> flights) {
    // At 7 units per second the flight takes about a seventh of a second. At 60 frames per second
    // t grows by about 0.117, so the last step drawn is near 0.93, just short of the target.
    for (float t = 0.0f; t <= 1.0f; t += 7.0f * time().deltaTime) {
        for (const Flight& f : flights)
            if (ISlotContent* piece = f.piece.get(); piece && !piece->isBeingDestroyed())
                piece->node()->SetPosition(Vector3::Lerp(f.from, f.to, t));
        co_yield NextFrame{};
    }
}

// ---- moves ----

void MatchThreeSwapRule::AnalizSwap(const Move& move) {
    // The slots are looked up again by position, so a move whose slots are gone by now does
    // nothing.
    Slot* a = Slot::HasSlot(move.from);
    Slot* b = Slot::HasSlot(move.to);
    if (!a || !b || a == b) return;
    Slot::ExchangeChipModels(*a, *b);
}

std::vector<Move> MatchThreeSwapRule::FindMoves() {
    grid_.Read();
    return MatchAnalysis(grid_, analysisSettings()).Moves();
}

bool MatchThreeSwapRule::IsThereAnyMoves() {
    grid_.Read();
    return !MatchAnalysis(grid_, analysisSettings()).Moves(true).empty();
}

bool MatchThreeSwapRule::IsThereAnySolutions() {
    grid_.Read();
    return MatchAnalysis(grid_, analysisSettings()).AnySolution();
}

// ---- opening colours ----

std::vector<ItemColor> MatchThreeSwapRule::ColorGeneration(const std::vector<ItemColor>& colors,
                                                           const std::map<Side, ItemColor>& nears,
                                                           GenerationType type) {
    // A side without a neighbour matches no colour.
    auto nearMatches = [&nears](Side side, ItemColor c) {
        const auto it = nears.find(side);
        return it != nears.end() && ItemColorUtils::IsMatchWith(it->second, c);
    };
    // These two types return every colour that touches no match of its own, possibly none at all;
    // the other types return a single random choice.
    if (type == GenerationType::AllUnkonwn || type == GenerationType::EvenFinal) {
        std::vector<ItemColor> out;
        for (ItemColor c : colors) {
            const bool touching = std::any_of(Utils::straightSides.begin(), Utils::straightSides.end(),
                                              [&](Side side) { return nearMatches(side, c); });
            if (!touching) out.push_back(c);
        }
        return out;
    }
    // Even and odd passes only refuse a colour that would sit between two of its own kind.
    std::vector<ItemColor> allowed;
    // With red on the left and on the right, red is refused; with red on the left and above, it
    // stays allowed.
    for (ItemColor c : colors) {
        const bool between = std::any_of(Utils::straightSides.begin(), Utils::straightSides.end(), [&](Side side) {
            return nearMatches(side, c) && nearMatches(Utils::MirrorSide(side), c);
        });
        if (!between) allowed.push_back(c);
    }
    // When every colour is refused the full list is used, so the result is empty only if colors
    // was.
    const std::vector<ItemColor>& pool = allowed.empty() ? colors : allowed;
    if (pool.empty()) return {};
    return {*Utils::GetRandom(pool)};
}

// ---- hints ----

Routine MatchThreeSwapRule::ShowHint() {
    // Raised even if the routine ends on the next check, so a hint still waiting from an earlier
    // phase is dropped in any case.
    const int generation = ++hintGeneration_;
    const SessionInfo* session = SessionInfo::current();
    if (Slot::interactive().has_value() || !session || !session->settings.showHints) co_return;
    const double start = time().time;
    // The small slack keeps rounding in the clock from costing an extra frame.
    while (time().time - start < static_cast<double>(hint_delay) - 1e-7) {
        // A later Wait phase has its own hint; leaving Wait drops this one.
        if (GetMode() != PlayingMode::Wait || generation != hintGeneration_) co_return;
        co_yield NextFrame{};
    }
    // Checked again because the mode may have changed during the very yield after which the delay
    // ran out.
    if (GetMode() != PlayingMode::Wait || generation != hintGeneration_) co_return;
    const std::vector<Move> moves = FindMoves();
    const std::optional<Move> picked = Utils::GetRandom(moves);
    if (!picked) co_return;
    const Move& move = *picked;
    for (const Handle<ISlotContent>& h : move.solution.contents)
        if (ISlotContent* piece = h.get()) piece->Flashing();
}

}  // namespace cascade
