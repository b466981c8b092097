#include "session/bonuses.h"

#include "core/utils.h"
#include "content/slot_piece.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "rules/match_three_swap_rule.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(BombsBonus, CompleteBonus, [](auto& f) {
    f.Add("bombsCount", &BombsBonus::bombsCount).Add("bombTypes", &BombsBonus::bombTypes).Add("nodeEffect", &BombsBonus::nodeEffect);
})
CASCADE_REGISTER_PART(AutoPlayBonus, CompleteBonus, CASCADE_NO_FIELDS)

namespace {

std::vector<ISlotContent*> ActiveBombs() {
    return ILiveContent::GetAll<ISlotContent>([](const ISlotContent* p) {
        return p->isActiveContent() && dynamic_cast<const IBomb*>(p) && !p->destroying();
    });
}

}  // namespace

bool BombsBonus::IsComplete() {
    if (bombTypes.empty()) return true;
    const SessionInfo* session = SessionInfo::current();
    if (!session || session->OutOfLimit()) return ActiveBombs().empty();
    return false;
}

Routine BombsBonus::Logic() {
    SessionInfo* session = SessionInfo::current();
    FieldAssistant* field = FieldAssistant::main();
    if (!session || !field || bombTypes.empty()) co_return;
    const int n = std::min(session->GetMovesCount(), bombsCount);
    std::vector<Slot*> candidates;
    for (Slot* slot : Slot::allActive())
        if (!slot->block && (!slot->chip() || dynamic_cast<IDefaultSlotContent*>(slot->chip()))) candidates.push_back(slot);
    while (static_cast<int>(candidates.size()) > n)
        candidates.erase(candidates.begin() + Random::engine().Range(0, static_cast<int>(candidates.size())));
    for (Slot* slot : candidates) {
        session->BurnMove();
        const IChip* type = Utils::GetRandom(bombTypes).value_or(Handle<IChip>()).get();
        if (type) field->Add(type, slot, ItemColor::Unknown);
        co_yield WaitSeconds{0.05};
    }
    // Set off every bomb, one after another, until none is left.
    for (;;) {
        const std::vector<ISlotContent*> bombs = ActiveBombs();
        if (bombs.empty()) break;
        for (ISlotContent* bomb : bombs) {
            if (bomb->slot && !bomb->destroying()) bomb->slot->Hit(HitContext(HitReason::BombExplosion));
            co_yield WaitSeconds{0.2};
        }
        co_yield WaitSeconds{0.1};
    }
}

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
    const Move* best = &moves.front();
    for (const Move& m : moves)
        if (m.potencial > best->potencial) best = &m;
    // The bonus's own move is spent only when the swap is taken, so a refused swap costs nothing
    // (spending it first could also leave the swap no move to be played with).
    const int swapsBefore = session->swapEvent;
    co_yield rule->SwapByPlayerRoutine(Slot::HasSlot(best->from), Slot::HasSlot(best->to));
    if (session->swapEvent != swapsBefore && !session->OutOfLimit()) session->BurnMove();
}

bool AutoPlayBonus::IsCompatibleWith(const LevelRule* rule) const {
    return dynamic_cast<const MatchThreeSwapRule*>(rule) != nullptr;
}

}  // namespace cascade
