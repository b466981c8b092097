/*
 * Works out from a score which stars are earned and switches nodes, pictures and clips to match.
 * Both parts ask StarEarned, so they agree on the rule. They refresh when enabled and do not poll,
 * so a score that changes while they are shown needs another Refresh call.
 */
#include "ui/indicators/star_display.h"

#include "level/level_design.h"
#include "platform/animation/clip_player.h"
#include "platform/scene/node.h"
#include "profile/current_user.h"
#include "session/session_info.h"
#include "ui/toolkit/ui_image.h"

namespace cascade {

CASCADE_REGISTER_PART(ScoreStar, Part, [](auto& fields) {
    fields.Add("star1", &ScoreStar::star1)
        .Add("star2", &ScoreStar::star2)
        .Add("star3", &ScoreStar::star3)
        .Add("starType", &ScoreStar::starType)
        .Add("fromCurrentScore", &ScoreStar::fromCurrentScore);
})
CASCADE_REGISTER_PART(StarImageActivator, Part, [](auto& fields) {
    fields.Add("starType", &StarImageActivator::starType).Add("fromCurrentScore", &StarImageActivator::fromCurrentScore);
})

bool StarEarned(StarType star, bool fromCurrentScore) {
    const SessionInfo* session = SessionInfo::current();
    if (fromCurrentScore) {
        if (!session) return star == StarType::None;
        return StarThreshold(session->design(), star) <= session->GetScore();
    }
    const std::shared_ptr<LevelDesign>& selected = LevelDesign::selected();
    if (!selected) return star == StarType::None;
    const CurrentUser* user = CurrentUser::main();
    // Without a user the best score is 0, so a star with a threshold above 0 stays unearned.
    const int best = user ? user->GetScore(selected->number) : 0;
    return StarThreshold(*selected, star) <= best;
}

void ScoreStar::OnCreate() {
    if (!anim) anim = GetPart<ClipPlayer>();
}

bool ScoreStar::GetStar(StarType star) {
    filled = StarEarned(star, fromCurrentScore);
    if (ClipPlayer* player = anim.get()) player->SetEnabled(filled);
    return filled;
}

void ScoreStar::Refresh() {
    const auto show = [](Node* n, bool on) {
        if (n && n->activeSelf() != on) n->SetActive(on);
    };
    // The order matters: each GetStar call overwrites `filled` and the clip player's enabled
    // state, so the third star's answer is the one that remains. With thresholds 100, 200 and 300
    // and a score of 250, the first two nodes show and the third is hidden.
    show(star1.get(), GetStar(StarType::First));
    show(star2.get(), GetStar(StarType::Second));
    show(star3.get(), GetStar(StarType::Third));
}

void StarImageActivator::OnCreate() {
    if (!image) image = GetPart<UiImage>();
}

void StarImageActivator::Refresh() {
    if (UiImage* picture = image.get()) picture->SetEnabled(StarEarned(starType, fromCurrentScore));
}

void StarImageActivator::OnEnable() {
    Refresh();
    ClipPlayer* player = GetPart<ClipPlayer>();
    // The test for an empty clip list must come before front(), which is undefined on an empty
    // vector.
    if (player && !player->clips.empty() && StarEarned(starType, fromCurrentScore)) player->Play(player->clips.front().name);
}

}  // namespace cascade
