// Star displays of the result and level-start pages: ScoreStar shows one of three star objects by
// the stars earned, StarImageActivator shows its picture when its star is earned. Earned: the star's
// threshold is at most the score — the session's (`fromCurrentScore`) or the player's best on the
// selected level.
#pragma once

#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"
#include "ui/indicators/score_bar.h"

namespace cascade {

class ClipPlayer;
class Node;
class UiImage;

// Whether a star type is earned, as both displays read it.
bool StarEarned(StarType star, bool fromCurrentScore);

class ScoreStar : public Part {
    CASCADE_PART(ScoreStar)
public:
    Handle<Node> star1, star2, star3;
    StarType starType = StarType::None;
    bool fromCurrentScore = true;
    Handle<ClipPlayer> anim;
    bool filled = false;

    bool GetStar(StarType star);
    void Refresh();

protected:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
};

class StarImageActivator : public Part {
    CASCADE_PART(StarImageActivator)
public:
    StarType starType = StarType::First;
    bool fromCurrentScore = true;
    Handle<UiImage> image;

    void Refresh();

protected:
    void OnCreate() override;
    // An earned star with a clip player on its node plays its first clip (the result page's stars
    // pop in one after the other).
    void OnEnable() override;
};

}  // namespace cascade
