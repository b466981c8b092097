/*
 * Plays a match-three swap session automatically. Create takes the first registered player that
 * accepts the session and returns a new instance from it, so the registered ones serve only as
 * prototypes. Work asks once how to choose, then loops: whenever the rule is waiting it finds the
 * moves, picks one through SelectBest or at random, and starts the swap on the rule.
 */
#include "rules/ai_player.h"

#include "content/slot_piece.h"
#include "core/utils.h"
#include "field/slot.h"
#include "rules/match_three_swap_rule.h"
#include "rules/rule_services.h"
#include "session/level_goal.h"
#include "session/session_info.h"

namespace cascade {

// The result points into moves, so it is valid only while that vector is unchanged; null when
// there are no moves.
const Move* MatchThreeSwapAIPlayer::SelectBest(const std::vector<Move>& moves, const SessionInfo& session) {
    if (moves.empty()) return nullptr;
    std::vector<int> worth;
    // A move with a potencial of 1000 or more starts from 0, though goals can still raise it.
    for (const Move& move : moves) worth.push_back(move.potencial >= 1000 ? 0 : move.solution.potential);
    for (ILevelGoal* goal : session.GetGoals()) {
        if (goal->IsComplete()) continue;
        // Each piece still in a slot adds the goal's assessment of that slot: a start of 3 and two
        // pieces assessed at 5 give 13.
        for (std::size_t i = 0; i < moves.size(); ++i)
            for (const Handle<ISlotContent>& piece : moves[i].solution.contents)
                if (piece && piece->slot) worth[i] += goal->GetAssess(piece->slot.get());
    }
    // The strict comparison keeps the earliest move on a tie: worths 4, 7, 7 select the second.
    std::size_t best = 0;
    for (std::size_t i = 1; i < moves.size(); ++i)
        if (worth[i] > worth[best]) best = i;
    return &moves[best];
}

const std::vector<std::unique_ptr<AIPlayer>>& AIPlayer::players() {
    static const std::vector<std::unique_ptr<AIPlayer>> all = [] {
        std::vector<std::unique_ptr<AIPlayer>> list;
        list.push_back(std::make_unique<MatchThreeSwapAIPlayer>());
        return list;
    }();
    return all;
}

std::unique_ptr<AIPlayer> AIPlayer::Create(const SessionInfo& session) {
    for (const auto& player : players())
        if (player->IsSuitableFor(session)) return player->NewInstance();
    return nullptr;
}

bool MatchThreeSwapAIPlayer::IsSuitableFor(const SessionInfo& session) const {
    return dynamic_cast<const MatchThreeSwapRule*>(session.rule.get()) != nullptr;
}

Routine MatchThreeSwapAIPlayer::Work(SessionInfo& session) {
    Handle<MatchThreeSwapRule> rule(dynamic_cast<MatchThreeSwapRule*>(session.rule.get()));
    if (!rule) co_return;
    RuleServices::Ask("AI", "How to select the move?", {"Best of avaliale", "Randomly"});
    while (RuleServices::QuestionWaiting()) co_yield NextFrame{};
    const int answer = RuleServices::QuestionResult();
    // A result other than the two offered answers ends the player without a move.
    if (answer != 0 && answer != 1) co_return;
    const bool best = answer == 0;
    while (rule) {
        if (rule->GetMode() != PlayingMode::Wait) {
            co_yield NextFrame{};
            continue;
        }
        const std::vector<Move> moves = rule->FindMoves();
        if (moves.empty()) {
            co_yield NextFrame{};
            continue;
        }
        // SelectBest can be dereferenced because an empty list was turned away above.
        const Move move = best ? *SelectBest(moves, session) : *Utils::GetRandom(moves);
        rule->StartRoutine(rule->SwapByPlayerRoutine(Slot::HasSlot(move.from), Slot::HasSlot(move.to)));
        // Leaves the started swap a second before the mode is read again.
        co_yield WaitSeconds{1.0};
    }
}

}  // namespace cascade
