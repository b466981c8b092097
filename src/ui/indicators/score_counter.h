// ScoreCounter: the session's score as a number that climbs towards it at 80 % of the third star's
// threshold a second of unscaled time, so a big match counts up visibly but never lags for long.
#pragma once

#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class UiText;

class ScoreCounter : public Part {
    CASCADE_PART(ScoreCounter)
public:
    Handle<UiText> label;
    float target = 0.0f;
    float current = 0.0f;

    // One step of `unscaledDelta` seconds towards the session's score.
    void Step(float unscaledDelta);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace cascade
