/*
 * Shows the score as a fill towards the third star's threshold and lights the stars as they are
 * earned. ScoreBar compares the session's star count with the count it has already announced and
 * raises onStarGet for each new star. ScoreBarStar listens for its own star, shows its image and
 * plays a clip, while ScoreBarNotch sits on the ring where the fill reaches its threshold. The
 * event lives in WorldState, so bar and stars need no reference to each other.
 */
#include "ui/indicators/score_bar.h"

#include <cmath>

#include "level/level_design.h"
#include "platform/animation/clip_player.h"
#include "platform/scene/node.h"
#include "platform/scene/world_state.h"
#include "session/session_info.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_image.h"

namespace cascade {

CASCADE_REGISTER_PART(ScoreBar, Part, [](auto& fields) { fields.Add("image", &ScoreBar::image); })
CASCADE_REGISTER_PART(ScoreBarNotch, Part, [](auto& fields) { fields.Add("star", &ScoreBarNotch::star); })
CASCADE_REGISTER_PART(ScoreBarStar, Part, [](auto& fields) {
    fields.Add("starType", &ScoreBarStar::starType).Add("anim", &ScoreBarStar::anim).Add("image", &ScoreBarStar::image);
})

namespace {
struct ScoreBarState {
    Event<StarType> onStarGet;
};
}  // namespace

int StarThreshold(const LevelDesign& design, StarType star) {
    switch (star) {
        case StarType::First: return design.firstStarScore;
        case StarType::Second: return design.secondStarScore;
        case StarType::Third: return design.thirdStarScore;
        // Any other value counts as 0, which puts a notch at the top of the ring.
        default: return 0;
    }
}

Event<StarType>& ScoreBar::onStarGet() { return WorldState::Of<ScoreBarState>().onStarGet; }

void ScoreBar::OnCreate() {
    if (!image) image = GetPart<UiImage>();
}

namespace {
void ShowFill(UiImage* fill, const SessionInfo& session) {
    const int third = session.design().thirdStarScore;
    // A score of 3000 with a third threshold of 4000 fills 0.75. A threshold of 0 shows a full bar
    // and avoids the division; a score beyond the threshold gives more than 1, as nothing is
    // clamped here.
    if (fill) fill->fillAmount = third > 0 ? static_cast<float>(session.GetScore()) / static_cast<float>(third) : 1.0f;
}
}  // namespace

void ScoreBar::OnEnable() {
    if (const SessionInfo* session = SessionInfo::current()) {
        // Stars already earned count as announced, so enabling the bar in mid-level does not raise
        // their notices again.
        current = static_cast<float>(session->GetStarCount());
        ShowFill(image.get(), *session);
    }
}

void ScoreBar::Update() {
    const SessionInfo* session = SessionInfo::current();
    if (!session) return;
    ShowFill(image.get(), *session);
    const int stars = session->GetStarCount();
    // One notice per star passed, so a move that jumps two thresholds lights both.
    while (current < static_cast<float>(stars)) {
        // Moves to the next whole star before the notice goes out: from 0 with two stars earned,
        // the loop announces 1, then 2.
        current = std::floor(current) + 1.0f;
        // The cast relies on the StarType values matching the star counts, as does the comparison
        // in ScoreBarStar::OnEnable.
        onStarGet().Invoke(static_cast<StarType>(static_cast<int>(current)));
    }
}

void ScoreBarNotch::OnCreate() {
    if (!rect) rect = GetPart<RectTransform>();
}

void ScoreBarNotch::Place() {
    RectTransform* own = rect.get();
    const SessionInfo* session = SessionInfo::current();
    const Node* parent = node()->parent();
    const RectTransform* ring = parent ? parent->GetPart<RectTransform>() : nullptr;
    // Without a session, an own rect or a parent rect the notch stays where it is.
    if (!own || !session || !ring) return;
    const int third = session->design().thirdStarScore;
    // A second threshold of 3000 out of 4000 gives 0.75, three quarters of a turn, which is the
    // left side of the ring. The third star has a share of 1 and comes back round to the top.
    const float share = third > 0 ? static_cast<float>(StarThreshold(session->design(), star)) / static_cast<float>(third) : 0.0f;
    // Clockwise from the top by the share of a turn, on 95 % of the ring's radius.
    const float width = ring->rect.width > 0.0f ? ring->rect.width : ring->sizeDelta.x;
    const float r = width * 0.5f * 0.95f;
    const float angle = 6.2831853f * share;
    // Anchoring to the parent's centre makes the position below an offset from the middle of the
    // ring.
    own->anchorMin = own->anchorMax = {0.5f, 0.5f};
    // Sine for x and cosine for y put angle 0 at the top and make growing angles run clockwise.
    own->anchoredPosition = {r * std::sin(angle), r * std::cos(angle)};
}

void ScoreBarStar::OnCreate() {
    if (!anim) anim = GetPart<ClipPlayer>();
    if (!image) image = GetPart<UiImage>();
    // The first clip's name is the one OnStarGet plays.
    if (const ClipPlayer* player = anim.get(); player && !player->clips.empty()) state = player->clips.front().name;
    // The listener holds a handle instead of this, so it can check that the star still exists
    // before calling it.
    Handle<ScoreBarStar> self(this);
    listener_ = ScoreBar::onStarGet().AddListener([self](StarType star) {
        if (ScoreBarStar* s = self.get()) s->OnStarGet(star);
    });
}

void ScoreBarStar::OnDestroy() {
    if (listener_) ScoreBar::onStarGet().RemoveListener(listener_);
    listener_ = 0;
}

void ScoreBarStar::OnEnable() {
    node()->SetLocalScale({0.0f, 0.0f, 0.0f});
    const SessionInfo* session = SessionInfo::current();
    // A star earned before enabling appears filled at once, without its clip; with no session it
    // stays unfilled.
    filled = session && static_cast<int>(starType) <= session->GetStarCount();
    Refresh();
}

void ScoreBarStar::Refresh() {
    if (UiImage* picture = image.get()) picture->SetEnabled(filled);
    node()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    node()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ScoreBarStar::OnStarGet(StarType star) {
    // The listener stays registered until OnDestroy, so notices also reach an inactive star. It
    // can ignore them because OnEnable reads the star count afresh.
    if (star != starType || !node()->activeInHierarchy()) return;
    filled = true;
    if (UiImage* picture = image.get()) picture->SetEnabled(true);
    if (ClipPlayer* player = anim.get()) {
        player->SetEnabled(true);
        player->Play(state);
    }
}

}  // namespace cascade
