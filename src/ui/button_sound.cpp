/*
 * Finds the clickable part on its own node at start and plays the shared click sound on each
 * click, until OnDestroy takes the listener off again.
 */
#include "ui/button_sound.h"

#include "platform/scene/node.h"
#include "ui/audio_assistant.h"

namespace cascade {

CASCADE_REGISTER_PART(ButtonSound, Part, CASCADE_NO_FIELDS)

void ButtonSound::Start() {
    button_ = node()->GetPart<IClickable>();
    if (button_) listener_ = button_->onClick().AddListener([] { AudioAssistant::Shot(kSoundName); });
}

void ButtonSound::OnDestroy() {
    // A listener_ of 0 means none was added, as when Start found no button; the button itself may
    // also be gone by now.
    if (IClickable* button = button_.get(); button && listener_) button->onClick().RemoveListener(listener_);
    button_ = nullptr;
}

}  // namespace cascade
