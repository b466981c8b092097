// The circular score gauge of the field page: ScoreBar fills its ring image by the session's score
// against the third star's threshold and tells when a star is reached (onStarGet); a
// ScoreBarNotch stands on the ring at each star's threshold, clockwise from the top; a ScoreBarStar
// lights up (and plays its clip) when its star is reached.
#pragma once

#include <string>

#include "core/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class ClipPlayer;
class LevelDesign;
class RectTransform;
class UiImage;

enum class StarType : int { None = 0, First = 1, Second = 2, Third = 3 };

// The score a star type needs in a design (None: 0).
int StarThreshold(const LevelDesign& design, StarType star);

class ScoreBar : public Part {
    CASCADE_PART(ScoreBar)
public:
    Handle<UiImage> image;
    float current = 0.0f;

    // Raised with the new star count when the session's count grows (the running world's event).
    static Event<StarType>& onStarGet();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
};

class ScoreBarNotch : public Part {
    CASCADE_PART(ScoreBarNotch)
public:
    StarType star = StarType::None;
    Handle<RectTransform> rect;

    // Places the notch on the parent's ring for the current session's design.
    void Place();

protected:
    void OnCreate() override;
    void OnEnable() override { Place(); }
};

class ScoreBarStar : public Part {
    CASCADE_PART(ScoreBarStar)
public:
    StarType starType = StarType::First;
    bool filled = false;
    Handle<ClipPlayer> anim;
    Handle<UiImage> image;
    std::string state;

    void Refresh();
    void OnStarGet(StarType star);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace cascade
