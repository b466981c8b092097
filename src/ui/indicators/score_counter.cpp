/*
 * Drives a counting number label. Enabling the part jumps straight to the session's score; after
 * that each Update moves `current` a limited step towards `target` and writes it rounded to the
 * nearest whole number.
 */
#include "ui/indicators/score_counter.h"
#include "platform/scene/node.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/time/time.h"
#include "session/session_info.h"
#include "ui/toolkit/ui_text.h"

namespace cascade {

CASCADE_REGISTER_PART(ScoreCounter, Part, CASCADE_NO_FIELDS)

void ScoreCounter::OnCreate() {
    if (!label) label = GetPart<UiText>();
}

void ScoreCounter::OnEnable() {
    if (const SessionInfo* session = SessionInfo::current()) current = target = static_cast<float>(session->GetScore());
    if (UiText* text = label.get()) text->text = std::to_string(static_cast<long long>(std::lround(current)));
}

void ScoreCounter::Update() { Step(time().unscaledDeltaTime); }

void ScoreCounter::Step(float unscaledDelta) {
    const SessionInfo* session = SessionInfo::current();
    if (!session) return;
    target = static_cast<float>(session->GetScore());
    // With a third star at 10000 points, a frame of 0.02 s allows a step of 160. A negative delta
    // counts as 0, so the number cannot run away from the score.
    const float speed = std::max(0.0f, unscaledDelta) * static_cast<float>(session->design().thirdStarScore) * 0.8f;
    // Clamping to `target` stops the last step from overshooting, which would make the number
    // swing around the score.
    if (current < target) current = std::min(target, current + speed);
    else if (current > target) current = std::max(target, current - speed);
    if (UiText* text = label.get()) text->text = std::to_string(static_cast<long long>(std::lround(current)));
}

}  // namespace cascade
