/*
 * Builds a world and session, picks swaps for it and advances it frame by frame until a cascade
 * runs. Restart sets up each game, MakeMove starts the chosen swap as a routine, and Frame lets
 * that routine progress. The flag moved_ records that this session has had a swap, so falling
 * chips before it do not count as a cascade.
 */
#include "rules/played_level.h"

#include <string>
#include <vector>

#include "field/slot.h"
#include "level/level_assistant.h"
#include "rules/ai_player.h"
#include "rules/match_three_swap_rule.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "session/session_assistant.h"
#include "session/session_info.h"

namespace cascade {

PlayedLevel::PlayedLevel(std::function<LevelDesign()> design, std::uint64_t firstSeed,
                         std::function<void(GameWorld&)> onNewWorld)
    : design_(std::move(design)), onNewWorld_(std::move(onNewWorld)), seed_(firstSeed) {
    Restart();
}

PlayedLevel::~PlayedLevel() = default;

void PlayedLevel::RunUpToCascade() {
    // At most 3600 frames, so the call can return with no cascade running; InCascade tells which.
    for (int guard = 0; guard < 60 * 60; ++guard) {
        if (InCascade()) return;
        // Ended must be asked first: it is true without a matching rule, and Waiting uses the rule
        // unchecked.
        if (Ended()) Restart();
        else if (Waiting()) MakeMove();
        Frame();
    }
}

void PlayedLevel::Frame() { world_->scene().Frame(clock_.NextFrameDelta()); }

bool PlayedLevel::InCascade() const {
    const LevelRule* rule = session_->rule.get();
    const PlayingMode m = rule ? rule->GetMode() : PlayingMode::NA;
    return moved_ && (m == PlayingMode::Matching || m == PlayingMode::Gravity);
}

Scene& PlayedLevel::scene() { return world_->scene(); }

MatchThreeSwapRule* PlayedLevel::rule() const {
    return dynamic_cast<MatchThreeSwapRule*>(session_->rule.get());
}

bool PlayedLevel::Ended() const {
    const MatchThreeSwapRule* r = rule();
    // Not playing counts as ended only after a move, or a session still starting up would be
    // restarted.
    return !r || r->GetMode() == PlayingMode::YouWin || r->GetMode() == PlayingMode::YouLose ||
           (moved_ && !session_->isPlaying);
}

bool PlayedLevel::Waiting() const {
    const MatchThreeSwapRule* r = rule();
    return session_->isPlaying && r->GetMode() == PlayingMode::Wait && !r->swaping;
}

void PlayedLevel::MakeMove() {
    MatchThreeSwapRule* r = rule();
    const std::vector<Move> moves = r->FindMoves();
    const Move* best = MatchThreeSwapAIPlayer::SelectBest(moves, *session_);
    if (!best) return;
    r->StartRoutine(r->SwapByPlayerRoutine(Slot::HasSlot(best->from), Slot::HasSlot(best->to)));
    moved_ = true;
}

void PlayedLevel::Restart() {
    world_.reset();
    // Each game takes the next seed: a firstSeed of 5 gives 5, then 6, then 7.
    world_ = std::make_unique<GameWorld>(GameWorld::Options().WithName("Bench").WithSeed(seed_++));
    RuleServices::SetAutoAnswer([](const std::string&, const std::string&, const std::vector<std::string>&) {
        return 1;  // decline every offer: the level is played as designed
    });
    world_->sessions().save_sessions = false;
    if (onNewWorld_) onNewWorld_(*world_);
    session_ = std::make_shared<SessionInfo>(design_());
    world_->sessions().StartSession(session_, 0);
    moved_ = false;
}

LevelDesign ShippedDesign(int level) {
    LevelAssistant::SelectDesign(level, true);
    return LevelDesign::selected()->Clone();
}

}  // namespace cascade
