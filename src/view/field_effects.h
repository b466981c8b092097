// FieldEffects: the field's purely visual feedback, for the window and the screenshot tool only: a
// burst where a piece is destroyed and a score pop-up where a hit scores. It listens to the game (the
// piece-destroyed event and the slots' score hook) and emits the effect prototypes of the content
// ("ChipBurst", "ScorePopup"); each plays its clip once and goes. Nothing here feeds back into the
// game: the effects draw, and no game code reads them.
#pragma once

#include <string>

#include "content/item_color.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/routine/routine.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class ISlotContent;

class FieldEffects : public Part {
    CASCADE_PART(FieldEffects)
public:
    // Effects still playing (a screenshot waits until none is).
    int playing() const { return playing_; }

    void Burst(Vector3 position, ItemColor color);
    void ShowScore(Vector3 position, int score, ItemColor color);
    // A pop-up of any text, uniformly scaled.
    void ShowText(Vector3 position, const std::string& text, ItemColor color, float scale);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // A copy of an effect prototype under this node, at `position`.
    Node* Emit(const char* prototype, Vector3 position);
    // Plays the effect's clip once, then destroys it.
    Routine Play(Node* effect);

    int listener_ = 0;
    int playing_ = 0;
    // The effects' own draws (the turn of a burst), apart from the game's generators.
    Random random_{0x5eed};
};

// The colour a piece's effects are drawn in: its display colour, lightened to read on the field.
Color EffectColor(ItemColor color);

}  // namespace cascade
