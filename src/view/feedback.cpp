/*
 * Installs itself as the rules' message hook and turns a request into label texts, a sound and the
 * first clip of its node's ClipPlayer. That player's state is the one record of a message being on
 * show, so a request arriving mid-clip is dropped, not queued.
 */
#include "view/feedback.h"

#include "platform/animation/clip_player.h"
#include "platform/render/world_text.h"
#include "platform/scene/handle.h"
#include "platform/scene/node.h"
#include "rules/rule_services.h"
#include "ui/audio_assistant.h"

namespace cascade {

CASCADE_REGISTER_PART(Feedback, Part, CASCADE_NO_FIELDS)

void Feedback::OnCreate() {
    // The hook holds a handle instead of `this`, so a call that finds the part gone still plays
    // the sound.
    Handle<Feedback> self(this);
    RuleServices::hooks().showFeedback = [self](const std::string&, const std::string& text, int score,
                                                const std::string& clip) {
        if (Feedback* feedback = self.get()) feedback->Play(text, score, clip);
        else if (!clip.empty()) AudioAssistant::Shot(clip);
    };
}

void Feedback::OnDestroy() { RuleServices::hooks().showFeedback = nullptr; }

ClipPlayer* Feedback::animation() const { return node()->GetPart<ClipPlayer>(); }

bool Feedback::playing() const {
    const ClipPlayer* player = animation();
    return player && player->IsPlaying();
}

bool Feedback::Play(const std::string& text, int score, const std::string& clip) {
    ClipPlayer* player = animation();
    // Tested before anything changes, so a refused message neither overwrites the texts on show
    // nor sounds.
    if (!player || player->clips.empty() || player->IsPlaying()) return false;
    if (Node* title = node()->Find("Title"))
        if (WorldText* label = title->GetPart<WorldText>()) label->text = text;
    if (Node* points = node()->Find("Score"))
        if (WorldText* label = points->GetPart<WorldText>()) label->text = "+" + std::to_string(score);
    if (!clip.empty()) AudioAssistant::Shot(clip);
    player->Play(player->clips.front().name);
    return true;
}

void Feedback::Place(Vector2 centre) { node()->SetPosition(Vector3{centre.x, centre.y, node()->position().z}); }

}  // namespace cascade
