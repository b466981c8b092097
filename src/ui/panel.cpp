#include "ui/panel.h"
#include "platform/scene/world_state.h"

#include "platform/scene/node.h"

namespace cascade {

namespace {
struct PanelAnimations {
    int count = 0;
};
}  // namespace

int& CPanel::uiAnimation() { return WorldState::Of<PanelAnimations>().count; }

CASCADE_REGISTER_PART(CPanel, Part, [](auto& fields) {
    fields.Add("hide", &CPanel::hide).Add("show", &CPanel::show).Add("freez", &CPanel::freez);
})

void CPanel::OnCreate() {
    if (!anim) anim = GetPart<ClipPlayer>();
}

void CPanel::OnEnable() { freez = false; }

void CPanel::OnDisable() {
    // A deactivated node drops its routines: the clip routine can no longer clear the mark itself.
    SetPlaying(false);
}

void CPanel::SetPlaying(bool value) {
    if (isPlaying_ == value) return;
    isPlaying_ = value;
    uiAnimation() += value ? 1 : -1;
}

void CPanel::StopClipRoutine() {
    clipRoutine_.Stop();
    clipRoutine_ = {};
}

void CPanel::SetVisible(bool visible, bool immediate) {
    Node* self = node();
    if (!self || self->activeSelf() == visible) return;
    currentClip.clear();
    if (visible) {
        self->SetActive(true);
        if (show.empty()) return;
        currentClip = show;
    } else {
        if (hide.empty()) {
            self->SetActive(false);
            return;
        }
        currentClip = hide;
    }

    // A routine cannot run on a node hidden by a parent; the change then happens at once.
    if (!immediate && self->activeInHierarchy() && scene()) {
        StopClipRoutine();
        clipRoutine_ = StartRoutine(ClipRoutine(Handle<CPanel>(this), currentClip));
        return;
    }
    StopClipRoutine();
    SetPlaying(false);
    if (ClipPlayer* player = anim.get()) {
        player->Play(currentClip);
        player->Complete();
    }
    self->SetActive(visible);
}

void CPanel::Play(std::string_view clip) {
    if (ClipPlayer* player = anim.get()) player->Play(clip);
}

void CPanel::PlayClip(std::string_view clip) {
    ClipPlayer* player = anim.get();
    if (player && !player->IsPlaying()) player->Play(clip);
}

// Static with a handle: the panel may be destroyed while its clip plays.
Routine CPanel::ClipRoutine(Handle<CPanel> panel, std::string clip) {
    panel->SetPlaying(true);
    Handle<ClipPlayer> player = panel->anim;
    if (player) {
        // Interface clips follow unscaled time: a page may have set the time scale to 0.
        player->ignoreTimeScale = true;
        co_yield player->PlayAndWait(clip);
    }
    if (!panel) co_return;
    if (player) player->Stop();
    panel->SetPlaying(false);
    if (clip == panel->hide) panel->node()->SetActive(false);
}

}  // namespace cascade
