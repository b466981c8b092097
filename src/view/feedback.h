// Feedback: the in-level bonus messages ("Great", "Amazing" … with the points the combo added) over
// the middle of the field, with their sound. The swap rule adds the points itself and asks for the
// message through RuleServices; while one message still plays, the next is not shown (its points
// have counted all the same). Made by GameView from the "Feedback" prototype (data/content/audio.xml):
// a clip player whose first clip shows the message, a "Title" text and a smaller "Score" text.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class ClipPlayer;

class Feedback : public Part {
    CASCADE_PART(Feedback)
public:
    // Shows the message with its sound, unless one still plays; true when shown.
    bool Play(const std::string& text, int score, const std::string& clip);
    bool playing() const;
    // Where the message stands (the middle of what the camera shows).
    void Place(Vector2 centre);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    ClipPlayer* animation() const;
};

}  // namespace cascade
