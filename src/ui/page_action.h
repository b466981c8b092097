// The behaviours the interface's buttons carry out, authored on the button's node:
//
//   <part class="PageAction" action="page" argument="Settings"/>
//
//  - PageAction: on its button's click, one action: "page" (show the page named by `argument`),
//    "back" (the back action), "answer" (answer the open question with index `argument`),
//    "continue", "quit", "retry", "next" (the level session's own steps; "quit" asks first while the
//    level is in play, since leaving costs a life), "language" (the next
//    language), or any other name, which is handed to the world's PageActions handler (the window
//    starts a level on "play" and ends the game on "exit"). An action without a handler is logged.
//  - AndroidBackButton: the device's back key (Escape on a desktop) presses this button when it is
//    the last active one in the interface.
//  - QuestionView: shows the open question's title, text and answer labels on its text nodes.
//  - SettingsControl: binds a slider or toggle on its node to a stored setting ("music volume",
//    "sound volume", "music") and shows the current language on a text ("language").
#pragma once

#include <functional>
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class IClickable;
class Node;
class UiText;
class WorldState;

class PageAction : public Part {
    CASCADE_PART(PageAction)
public:
    std::string action;
    std::string argument;

    // The world's handler of actions this part does not carry out itself; unset: they are logged.
    using Handler = std::function<void(const std::string& action, const std::string& argument)>;
    static Handler& handler();
    static Handler& handlerIn(WorldState& world);

    // Carries out the action as a click does ("quit" starts this part's confirming routine).
    void Run();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static Routine ConfirmLeave();
    Handle<IClickable> button_;
    int listener_ = 0;
};

class AndroidBackButton : public Part {
    CASCADE_PART(AndroidBackButton)
public:
    // Presses the button of the last active AndroidBackButton under `root`; false when there is none.
    static bool PressLast(Node& root);
};

class QuestionView : public Part {
    CASCADE_PART(QuestionView)
public:
    Handle<Node> titleText;
    Handle<Node> descriptionText;

protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

class SettingsControl : public Part {
    CASCADE_PART(SettingsControl)
public:
    std::string setting;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show();
    int listener_ = 0;
    std::string shownLanguage_;
};

}  // namespace cascade
