/*
 * Connects buttons, sliders, toggles and texts of the interface to the assistants that do the
 * work. A click runs the action authored on its button, and names not carried out here go to a
 * handler kept per world. Question texts and the shown language are polled every frame, so
 * whatever changes them need not notify these parts. Listeners are added in Start and removed in
 * OnDestroy, which relies on the listener id kept in between.
 */
#include "ui/page_action.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world_state.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "ui/audio_assistant.h"
#include "ui/button_sound.h"
#include "ui/language_selector.h"
#include "ui/localization_assistant.h"
#include "ui/question.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_text.h"
#include "ui/ui_assistant.h"

namespace cascade {

CASCADE_REGISTER_PART(PageAction, Part, [](auto& fields) {
    fields.Add("action", &PageAction::action).Add("argument", &PageAction::argument);
})
CASCADE_REGISTER_PART(AndroidBackButton, Part, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(QuestionView, Part, [](auto& fields) {
    fields.Add("titleText", &QuestionView::titleText).Add("descriptionText", &QuestionView::descriptionText);
})
CASCADE_REGISTER_PART(SettingsControl, Part,
                      [](auto& fields) { fields.Add("setting", &SettingsControl::setting); })

namespace {
// The handler gets a struct of its own because world state is looked up by type; a bare
// std::function could clash with another user of the same signature.
struct PageActionHandler {
    PageAction::Handler handler;
};

// Writes only when the text differs, so callers can run it every frame without touching an
// unchanged text. A null node or one without a UiText is ignored.
void SetText(Node* node, const std::string& text) {
    if (!node) return;
    if (UiText* t = node->GetPart<UiText>(); t && t->text != text) t->text = text;
}
}  // namespace

PageAction::Handler& PageAction::handler() {
    return WorldState::Of<PageActionHandler>().handler;
}
PageAction::Handler& PageAction::handlerIn(WorldState& world) {
    return world.Get<PageActionHandler>().handler;
}

void PageAction::Start() {
    button_ = node()->GetPart<IClickable>();
    if (!button_) {
        Log::Warning("PageAction \"{}\" on {} has no button", action, node()->name());
        return;
    }
    // The listener holds a handle rather than the bare pointer, so a click that arrives after this
    // part is gone does nothing.
    listener_ = button_->onClick().AddListener([self = Handle<PageAction>(this)] {
        if (PageAction* a = self.get()) a->Run();
    });
}

void PageAction::OnDestroy() {
    // The button may be gone before this part, hence the handle check; a listener id of 0 means
    // Start added none.
    if (IClickable* button = button_.get(); button && listener_) button->onClick().RemoveListener(listener_);
    button_ = nullptr;
}

void PageAction::Run() {
    UIAssistant* ui = UIAssistant::main();
    SessionAssistant* sessions = SessionAssistant::main();
    if (action == "page") {
        if (ui) ui->ShowPage(argument);
    } else if (action == "back") {
        if (ui) ui->ShowPreviousPage();
    } else if (action == "answer") {
        int index = 0;
        const auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
        // The whole argument must be a number: "1" gives 1, but "1x" stops at the x and is
        // refused, as is an empty argument.
        if (ec != std::errc() || end != argument.data() + argument.size()) {
            Log::Warning("PageAction answer \"{}\" is not an answer number", argument);
            return;
        }
        // The answer counts only while one is awaited, so a late second click cannot overwrite the
        // result.
        if (Question* question = Question::main(); question && question->Wait()) question->SetResult(index);
    } else if (action == "continue" || action == "quit" || action == "retry" || action == "next") {
        // Without a session assistant these four end here silently; they are not passed on to the
        // world's handler.
        if (!sessions) return;
        if (action == "continue")
            sessions->Continue();
        else if (action == "quit")
            StartRoutine(ConfirmLeave());
        else if (action == "retry")
            sessions->RestartLevel();
        else
            sessions->PlayNextLevel();
    } else if (action == "language") {
        SelectLanguage(+1);
    } else if (const Handler& h = handler()) {
        h(action, argument);
    } else {
        Log::Warning("the button's action \"{}\" has nobody to carry it out here", action);
    }
}

// Leaving a level in play costs a life: the player says so first. A level already over just leaves.
Routine PageAction::ConfirmLeave() {
    const SessionInfo* session = SessionInfo::current();
    if (session && session->isPlaying && !session->ended) {
        int answer = -1;
        std::vector<std::string> answers{LocalizationAssistant::Get("leave/yes"),
                                         LocalizationAssistant::Get("leave/no")};
        co_yield Question::AskAndWait(LocalizationAssistant::Get("leave/title"),
                                      LocalizationAssistant::Get("leave/description"), std::move(answers),
                                      answer);
        // Only index 0, the "yes" label, goes on to leave. The initial -1 also stays in the level,
        // so a question that could not be asked never costs a life.
        if (answer != 0) co_return;
        // The question's own way out first: a page change during it would be dropped.
        while (UIAssistant::IsAnimation()) co_yield NextFrame{};
    }
    // Looked up only now, since the assistant may have changed or gone during the waits above.
    if (SessionAssistant* sessions = SessionAssistant::main()) sessions->Quit();
}

bool AndroidBackButton::PressLast(Node& root) {
    const std::vector<AndroidBackButton*> buttons = root.GetPartsInChildren<AndroidBackButton>();
    // Walks the list from its end and presses the first usable button; one that is not
    // interactable is passed over in favour of an earlier one.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (auto* button = (*it)->node()->GetPart<UiButton>(); button && button->interactable) {
            button->Click();
            return true;
        }
    }
    return false;
}

void QuestionView::Refresh() {
    // A Question on the same node takes precedence over the world's main one.
    const Question* question = node()->GetPart<Question>();
    if (!question) question = Question::main();
    if (!question) return;
    SetText(titleText.get(), question->title);
    SetText(descriptionText.get(), question->descritpion);
    for (std::size_t i = 0; i < question->answerButtons.size(); ++i) {
        Node* button = question->answerButtons[i].get();
        // Buttons beyond the answers keep their text: with three buttons and two labels, the third
        // is left alone.
        if (!button || i >= question->answerLabels.size()) continue;
        SetText(button->Find("Label"), question->answerLabels[i]);
    }
}

// A slider is tried before a toggle, and Show and OnDestroy keep the same order. The listeners
// capture this part directly, so they must be removed before it goes away.
void SettingsControl::Start() {
    if (auto* slider = node()->GetPart<UiSlider>()) {
        listener_ = slider->onValueChanged().AddListener([this](float value) {
            AudioAssistant* audio = AudioAssistant::main();
            if (!audio) return;
            if (setting == "music volume")
                audio->ChangeMusicVolume(value);
            else if (setting == "sound volume")
                audio->ChangeSFXVolume(value);
        });
    } else if (auto* toggle = node()->GetPart<UiToggle>()) {
        listener_ = toggle->onValueChanged().AddListener([this](bool on) {
            AudioAssistant* audio = AudioAssistant::main();
            // The switch reads "music on": flipping it flips the mute when the two disagree.
            if (audio && setting == "music" && on == audio->mute) audio->MuteButton();
        });
    } else if (setting != "language") {
        Log::Warning("SettingsControl \"{}\" on {} has no slider or toggle", setting, node()->name());
    }
    Show();
}

void SettingsControl::OnEnable() {
    Show();
}

// Compares the current language with the one last shown, because the selection can change
// elsewhere without telling this part.
void SettingsControl::Update() {
    if (setting != "language") return;
    const LocalizationAssistant* localization = LocalizationAssistant::main();
    if (localization && std::string(LanguageName(localization->current_language)) != shownLanguage_) Show();
}

void SettingsControl::Show() {
    const AudioAssistant* audio = AudioAssistant::main();
    if (auto* slider = node()->GetPart<UiSlider>()) {
        if (setting == "music volume")
            slider->SetValue(AudioAssistant::musicVolume());
        else if (setting == "sound volume")
            slider->SetValue(AudioAssistant::sfxVolume());
    } else if (auto* toggle = node()->GetPart<UiToggle>()) {
        // With no audio assistant the switch reads as on, the same as unmuted.
        if (setting == "music") toggle->SetIsOn(!(audio && audio->mute));
    } else if (setting == "language") {
        if (const LocalizationAssistant* localization = LocalizationAssistant::main()) {
            // Remembered so that Update stays idle until the language changes again; the name also
            // completes the phrase key, as in "language/English".
            shownLanguage_ = LanguageName(localization->current_language);
            SetText(node(), LocalizationAssistant::Get("language/" + shownLanguage_));
        }
    }
}

// The id belongs to the event Start chose, so the same slider-first test finds the right one to
// remove it from.
void SettingsControl::OnDestroy() {
    if (!listener_) return;
    if (auto* slider = node()->GetPart<UiSlider>())
        slider->onValueChanged().RemoveListener(listener_);
    else if (auto* toggle = node()->GetPart<UiToggle>())
        toggle->onValueChanged().RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace cascade
