/*
 * Turns names and colours into what the player hears, feels and sees. ContentSound looks up its
 * clip by name and passes the same name on to its linked vibration, so one Play call can drive
 * both; ItemColorTint spreads a display colour over a piece's marked nodes.
 */
#include "content/content_presentation.h"

#include "platform/animation/tintable.h"
#include "session/session_info.h"
#include "ui/audio_assistant.h"
#include "ui/vibration.h"

namespace cascade {

CASCADE_REGISTER_PART(ContentAnimator, ClipPlayer, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(ContentVibration, Part, [](auto& f) { f.Add("clips", &ContentVibration::clips); })
CASCADE_REGISTER_PART(ContentSound, Part, [](auto& f) {
    f.Add("clips", &ContentSound::clips)
        .Add("onlyDuringSession", &ContentSound::onlyDuringSession)
        .Add("vibration", &ContentSound::vibration);
})
CASCADE_REGISTER_PART(ItemColorTint, Part, [](auto& f) { f.Add("alpha", &ItemColorTint::alpha); })

void ContentVibration::Entry::Describe(StructFields<Entry>& fields) {
    fields.Add("name", &Entry::name).Add("milliseconds", &Entry::milliseconds);
}

void ContentSound::Entry::Describe(StructFields<Entry>& fields) {
    fields.Add("name", &Entry::name).Add("clip", &Entry::clip);
}

void ContentVibration::Shot(const std::string& name) const {
    for (const Entry& e : clips)
        if (e.name == name) Vibration::Vibrate(e.milliseconds);
}

void ContentSound::Play(const std::string& name) const {
    // Leaving here silences the linked vibration as well as the sound.
    if (onlyDuringSession) {
        const SessionInfo* session = SessionInfo::current();
        if (!session || !session->isPlaying) return;
    }
    for (const Entry& e : clips) {
        if (e.name != name) continue;
        AudioAssistant::Shot(e.clip);
        // Only the first entry with the name sounds, whereas Shot above fires each matching one.
        break;
    }
    // Runs even when no clip matched, so a name may have a vibration alone.
    if (const ContentVibration* v = vibration.get()) v->Shot(name);
}

void ItemColorTint::TintNode(Node& root, ItemColor color) {
    for (ItemColorTint* marker : root.GetPartsInChildren<ItemColorTint>(true)) {
        Color c = RealColors::Get(color);
        // The marker's alpha replaces the colour's own, so a marker at 0.5 stays half transparent
        // in whichever colour is shown.
        c.a = marker->alpha;
        for (ITintable* t : marker->node()->GetParts<ITintable>()) t->SetTint(c);
    }
}

}  // namespace cascade
