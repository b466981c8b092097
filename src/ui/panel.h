// CPanel: one screen element of the interface that is shown or hidden, optionally through a clip of
// the node's ClipPlayer. Show and hide clips run on unscaled time, so the interface animates while a
// page has stopped the game's time.
//
//   panel->SetVisible(true, false);   // activates the node and plays the "show" clip
//   CPanel::uiAnimation()               // how many panels are in a show or hide clip right now
#pragma once

#include <string>
#include <string_view>

#include "platform/animation/clip_player.h"
#include "platform/routine/routine.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class CPanel : public Part {
    CASCADE_PART(CPanel)
public:
    // Panels in a show or hide clip; page changes are refused while it is above zero.
    static int& uiAnimation();

    // Authored: clip names of the node's ClipPlayer, "" for none.
    std::string hide;
    std::string show;
    // A frozen panel is left visible by page changes; cleared whenever the panel becomes active.
    bool freez = false;

    // The clip of the last visibility change ("" when it had none).
    std::string currentClip;
    // The node's clip player, found when the panel is created; may be absent.
    Handle<ClipPlayer> anim;

    bool isPlaying() const { return isPlaying_; }
    // Keeps uiAnimation in step: +1 when it becomes true, −1 when it becomes false.
    void SetPlaying(bool value);

    // Shows or hides the panel; nothing when its own active flag already equals `visible`.
    // Immediate: the clip jumps to its end at once.
    void SetVisible(bool visible, bool immediate);
    // Plays a clip of the node (not counted as a show or hide).
    void Play(std::string_view clip);
    // Plays it unless a clip is playing.
    void PlayClip(std::string_view clip);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Routine ClipRoutine(Handle<CPanel> panel, std::string clip);
    void StopClipRoutine();

    bool isPlaying_ = false;
    RoutineHandle clipRoutine_;
};

}  // namespace cascade
