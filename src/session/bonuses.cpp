#include "session/bonuses.h"

#include <algorithm>

#include "bombs/animation_effect.h"
#include "bombs/strike_effect.h"
#include "core/object_tag.h"
#include "core/side.h"
#include "core/utils.h"
#include "content/slot_piece.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "rules/match_three_swap_rule.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(BombsBonus, CompleteBonus, [](auto& f) {
    f.Add("bombsCount", &BombsBonus::bombsCount).Add("bombTypes", &BombsBonus::bombTypes).Add("nodeEffect", &BombsBonus::nodeEffect);
})
CASCADE_REGISTER_PART(AirstrikeBonus, CompleteBonus, [](auto& f) {
    f.Add("bombsCount", &AirstrikeBonus::bombsCount).Add("rocketEffect", &AirstrikeBonus::rocketEffect);
})
CASCADE_REGISTER_PART(AutoPlayBonus, CompleteBonus, CASCADE_NO_FIELDS)

namespace {

// How long a run waits at most for its blasts to settle or its strikes to land (game seconds): a
// piece that never lets go must not keep the level from its win.
constexpr double kSettleLimit = 30.0;
// Rounds of setting bombs off in one run; each round sets off every bomb still standing.
constexpr int kMaxDetonationRounds = 100;

float SlotOffset() {
    const Project* project = Project::main();
    return project ? project->slot_offset : 0.7f;
}

std::vector<Handle<ISlotContent>> ActiveBombs() {
    std::vector<Handle<ISlotContent>> out;
    for (ISlotContent* p : ILiveContent::GetAll<ISlotContent>([](const ISlotContent* p) {
             return p->isActiveContent() && dynamic_cast<const IBomb*>(p) && !p->destroying();
         }))
        out.emplace_back(p);
    return out;
}

// Removes entries at random (uniform index) until at most n are left.
void KeepAtMost(std::vector<Handle<Slot>>& slots, int n) {
    while (static_cast<int>(slots.size()) > std::max(n, 0))
        slots.erase(slots.begin() + Random::engine().Range(0, static_cast<int>(slots.size())));
}

// Some strike of the list has not finished its flight and its arrival work.
bool AnyUnfinished(const std::vector<Handle<StrikeEffect>>& strikes) {
    for (const Handle<StrikeEffect>& h : strikes)
        if (const StrikeEffect* s = h.get(); s && !s->IsComplete()) return true;
    return false;
}

bool AnyInFlight(const std::vector<Handle<StrikeEffect>>& strikes) {
    for (const Handle<StrikeEffect>& h : strikes)
        if (const StrikeEffect* s = h.get(); s && !s->arrived()) return true;
    return false;
}

// Where the bombs fly from: the moves counter on screen; headless, two slots above the middle of the
// top row of the field in play (of the whole field when no slot is in play).
Vector3 MovesCounterPoint() {
    if (const Node* counter = ObjectTag::GetFirst("MovesCounter")) return counter->position();
    std::vector<Slot*> slots = Slot::allActive();
    if (slots.empty()) slots = Slot::all();
    if (slots.empty()) return Vector3::zero();
    Vector3 low = slots.front()->node()->position(), high = low;
    for (const Slot* s : slots) {
        const Vector3 p = s->node()->position();
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return {(low.x + high.x) * 0.5f, high.y + 2.0f * SlotOffset(), low.z};
}

// A bomb of the kind in the slot, when the slot can still take one: active, unblocked, holding
// nothing or a plain chip that is not on its way out.
void PlaceBomb(Slot* slot, const IChip* kind) {
    FieldAssistant* field = FieldAssistant::main();
    if (!field || !slot || !kind || !slot->isActiveSlot || slot->block) return;
    if (IChip* chip = slot->chip(); chip && (!dynamic_cast<IDefaultSlotContent*>(chip) || chip->destroying())) return;
    field->Add(kind, slot, ItemColor::Unknown);
}

// One more match step: what is hit from now on counts as a new match, so a bomb the last match left
// (born in the step before) can be set off.
void NextMatchStep() {
    if (LevelRule* rule = LevelRule::current()) ++rule->matchDate;
}

}  // namespace

// BombsBonus -----------------------------------------------------------------------------------

bool BombsBonus::IsComplete() {
    if (bombTypes.empty() || idle_) return true;
    const SessionInfo* session = SessionInfo::current();
    if (!session || session->OutOfLimit()) return ActiveBombs().empty();
    return false;
}

Routine BombsBonus::Logic() {
    idle_ = true;
    SessionInfo* session = SessionInfo::current();
    if (!session || !FieldAssistant::main() || bombTypes.empty()) co_return;
    const int n = std::min(session->GetMovesCount(), bombsCount);
    std::vector<Handle<Slot>> candidates;
    for (Slot* slot : Slot::allActive())
        if (!slot->block && (!slot->chip() || dynamic_cast<IDefaultSlotContent*>(slot->chip()))) candidates.emplace_back(slot);
    KeepAtMost(candidates, n);

    const Vector3 from = MovesCounterPoint();
    std::vector<Handle<StrikeEffect>> flights;
    int spent = 0;
    for (const Handle<Slot>& target : candidates) {
        Slot* slot = target.get();
        if (!slot) continue;
        if (!session->BurnMove()) break;
        ++spent;
        const Handle<IChip> kind = Utils::GetRandom(bombTypes).value_or(Handle<IChip>());
        auto* flight = dynamic_cast<StrikeEffect*>(IEffect::Emit(nodeEffect.get(), from));
        if (!flight) {
            PlaceBomb(slot, kind.get());
        } else {
            if (const ItemColor color = slot->color(); ItemColorUtils::IsPhysicalColor(color)) flight->Repaint(color);
            flight->SetTarget(slot->node());
            flight->onReach = [target, kind] { PlaceBomb(target.get(), kind.get()); };
            flight->Play();
            flights.emplace_back(flight);
        }
        co_yield WaitSeconds{0.05};
    }
    // The blasts begin once every bomb of this run is in place.
    const double landingStart = time().time;
    while (AnyInFlight(flights) && time().time - landingStart < kSettleLimit) co_yield NextFrame{};

    NextMatchStep();
    int setOff = 0;
    for (int round = 0; round < kMaxDetonationRounds; ++round) {
        const std::vector<Handle<ISlotContent>> bombs = ActiveBombs();
        if (bombs.empty()) break;
        int started = 0;
        for (const Handle<ISlotContent>& h : bombs) {
            ISlotContent* bomb = h.get();
            // A blast before it may have set this one off already.
            if (!bomb || bomb->destroying() || !bomb->isActiveContent()) continue;
            dynamic_cast<IBomb*>(bomb)->Explode();
            if (!h || h->destroying()) ++started;
            co_yield WaitSeconds{0.2};
        }
        setOff += started;
        // What is left no hit sets off (a shield over it), so another round would change nothing.
        if (started == 0) break;
    }
    const double settleStart = time().time;
    while (ISlotContent::AnyGravityLocker() && time().time - settleStart < kSettleLimit) co_yield WaitSeconds{0.1};
    idle_ = spent == 0 && setOff == 0;
}

// AirstrikeBonus -------------------------------------------------------------------------------

bool AirstrikeBonus::IsComplete() {
    const SessionInfo* session = SessionInfo::current();
    return !session || session->OutOfLimit() || idle_;
}

void AirstrikeBonus::Hit(Slot* slot) {
    if (SessionInfo* session = SessionInfo::current()) session->BurnMove();
    if (!slot) return;
    const Vector3 at = slot->node()->position();
    const ItemColor color = slot->color();
    IChip::Explode(at, 3.0f, 100.0f);
    std::vector<Slot*> group{slot};
    // The 3 x 3 around the slot: its eight neighbours, the corners included.
    for (Side side : Utils::allSides)
        if (Slot* near = slot->nearSlot(side); near && near->isActiveSlot) group.push_back(near);
    const HitContext context(HitReason::BombExplosion, group);
    int hits = 0;
    for (Slot* s : group) hits += s->Hit(context);
    ScoreEffect::ShowScore(at, 10 * hits, color);
}

Routine AirstrikeBonus::Logic() {
    idle_ = true;
    SessionInfo* session = SessionInfo::current();
    if (!session) co_return;
    const int n = std::min(session->GetMovesCount(), 4 * bombsCount);
    std::vector<Handle<Slot>> candidates;
    for (Slot* slot : Slot::allActive()) candidates.emplace_back(slot);
    KeepAtMost(candidates, n);
    // From the bottom-left corner up and across.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Handle<Slot>& a, const Handle<Slot>& b) {
        return a->x() + a->y() < b->x() + b->y();
    });

    const float offset = SlotOffset();
    std::vector<Handle<StrikeEffect>> strikes;
    int launched = 0;
    for (const Handle<Slot>& target : candidates) {
        Slot* slot = target.get();
        if (!slot) continue;
        ++launched;
        const Vector3 start = slot->node()->position() + Vector3{4.0f * offset, 12.0f * offset, 0.0f};
        auto* rocket = dynamic_cast<StrikeEffect*>(IEffect::Emit(rocketEffect.get(), start));
        if (!rocket) {
            Hit(slot);
        } else {
            rocket->SetTarget(slot->node());
            rocket->onReach = [target] { Hit(target.get()); };
            rocket->Play();
            strikes.emplace_back(rocket);
        }
        co_yield WaitSeconds{0.01};
    }
    NextMatchStep();
    const double landingStart = time().time;
    while (AnyUnfinished(strikes) && time().time - landingStart < kSettleLimit) co_yield WaitSeconds{0.001};
    idle_ = launched == 0;
}

// AutoPlayBonus --------------------------------------------------------------------------------

bool AutoPlayBonus::IsComplete() {
    const SessionInfo* session = SessionInfo::current();
    return !session || session->OutOfLimit();
}

Routine AutoPlayBonus::Logic() {
    SessionInfo* session = SessionInfo::current();
    auto* rule = session ? dynamic_cast<MatchThreeSwapRule*>(session->rule.get()) : nullptr;
    if (!rule) co_return;
    if (Scene* s = scene()) s->time().timeScale = 10.0f;
    // The swap routine refuses while chips move, so each run waits for the field to come to rest.
    while (ISlotContent::AnyGravityLocker() || rule->swaping || LevelRule::AnyChipFalling()) co_yield NextFrame{};
    std::vector<Move> moves = rule->FindMoves();
    if (moves.empty()) {
        if (rule->Shuffle(false)) {
            moves = rule->FindMoves();
        } else {
            if (session->OutOfLimit()) co_return;
            session->BurnMove();
            session->AddScorePoint(10);
            co_yield WaitSeconds{0.1};
            co_return;
        }
        if (moves.empty()) co_return;
    }
    const auto wasRefused = [this](const Move& m) {
        return std::find(refused_.begin(), refused_.end(), std::make_pair(m.from, m.to)) != refused_.end();
    };
    // Every move refused: the field has moved on since, so they may all be taken again.
    if (std::all_of(moves.begin(), moves.end(), wasRefused)) refused_.clear();
    const Move* best = nullptr;
    for (const Move& m : moves)
        if (!wasRefused(m) && (!best || m.potencial > best->potencial)) best = &m;
    // The bonus's own move is spent only when the swap is taken, so a refused swap costs nothing
    // (spending it first could also leave the swap no move to be played with).
    const int swapsBefore = session->swapEvent;
    co_yield rule->SwapByPlayerRoutine(Slot::HasSlot(best->from), Slot::HasSlot(best->to));
    if (session->swapEvent != swapsBefore) {
        refused_.clear();
        refusals_ = 0;
        if (!session->OutOfLimit()) session->BurnMove();
        co_return;
    }
    // A refused swap often ends in the frame it began (a chip of it was hit by the last match and is
    // on its way out): the next try waits a frame and takes another move.
    refused_.emplace_back(best->from, best->to);
    if (++refusals_ >= kMaxRefusals) {
        refused_.clear();
        refusals_ = 0;
        session->BurnMove();
        session->AddScorePoint(10);
    }
    co_yield NextFrame{};
}

bool AutoPlayBonus::IsCompatibleWith(const LevelRule* rule) const {
    return dynamic_cast<const MatchThreeSwapRule*>(rule) != nullptr;
}

}  // namespace cascade
