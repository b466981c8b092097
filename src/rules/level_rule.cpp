#include "rules/level_rule.h"

#include "platform/log.h"

namespace cascade {

CASCADE_REGISTER_PART(LevelRule, ILiveContent, [](auto& f) {
    f.Add("movesOfferPrice", &LevelRule::movesOfferPrice)
        .Add("movesOfferCount", &LevelRule::movesOfferCount)
        .Add("soundTrack", &LevelRule::soundTrack);
})

namespace {
Handle<LevelRule> gCurrent;
}

LevelRule* LevelRule::current() { return gCurrent.get(); }
void LevelRule::SetCurrent(LevelRule* rule) { gCurrent = rule; }

void LevelRule::SetMode(PlayingMode newMode) {
    if (GetMode() != PlayingMode::Wait) {
        Log::Error("You can change playing mode only when current mode is Wait");
        return;
    }
    mode = newMode;
}

}  // namespace cascade
