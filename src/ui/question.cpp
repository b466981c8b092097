/*
 * Asks a question, holds its answer and tells waiting code when that answer has arrived. Rules
 * come in through the RuleServices hooks and routines through AskAndWait. While a main question
 * exists both go through Ask, which either settles the question at once from autoAnswer or opens
 * the panel. `wainting` then stays true until SetResult stores the chosen index and clears it. Ask
 * leaves the previous Result in place while it waits, so read it only once Wait() is false.
 */
#include "ui/question.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene/world_state.h"
#include "rules/rule_services.h"
#include "ui/ui_assistant.h"

namespace cascade {

namespace {
struct QuestionState {
    Question::AutoAnswer autoAnswer;
};
}  // namespace

Question::AutoAnswer& Question::autoAnswer() { return WorldState::Of<QuestionState>().autoAnswer; }

CASCADE_REGISTER_PART(Question, Part, [](auto& fields) { fields.Add("answerButtons", &Question::answerButtons); })

void Question::OnCreate() {
    RuleServices::Hooks& hooks = RuleServices::hooks();
    // Each hook looks up main() when it is called instead of capturing `this`, so it follows
    // whichever question is main at that moment.
    hooks.ask = [](const std::string& titleText, const std::string& question, const std::vector<std::string>& answers) {
        if (Question* q = main()) q->Ask(titleText, question, answers);
    };
    hooks.questionWaiting = [] { return main() && main()->Wait(); };
    hooks.questionResult = [] { return main() ? main()->GetResult() : -1; };
}

// A question that is no longer main must leave the hooks alone, since they serve the current one.
void Question::OnDestroy() {
    // Without a question panel the rule falls back to its own automatic answer.
    if (main() != this) return;
    RuleServices::Hooks& hooks = RuleServices::hooks();
    hooks.ask = nullptr;
    hooks.questionWaiting = nullptr;
    hooks.questionResult = nullptr;
}

std::optional<int> Question::Automatic(const std::string& titleText, const std::string& question,
                                       const std::vector<std::string>& answers) {
    const AutoAnswer& automatic = autoAnswer();
    if (!automatic) return std::nullopt;
    const std::optional<int> answer = automatic(titleText, question, answers);
    if (!answer) return std::nullopt;
    // With two answers 0 and 1 pass; a 2 is logged and counts as no answer, so Ask goes on to open
    // the panel.
    if (*answer < 0 || *answer >= static_cast<int>(answers.size())) {
        Log::Error("Automatic answer {} to \"{}\" is not one of its {} answers", *answer, titleText, answers.size());
        return std::nullopt;
    }
    return answer;
}

void Question::Ask(const std::string& titleText, const std::string& question,
                   const std::vector<std::string>& answers) {
    if (answers.empty()) {
        Log::Error("Question without answers!");
        return;
    }
    if (const std::optional<int> answer = Automatic(titleText, question, answers)) {
        title = titleText;
        descritpion = question;
        answerLabels.clear();
        Result = *answer;
        wainting = false;
        return;
    }

    wainting = true;
    descritpion = question;
    title = titleText;
    for (const Handle<Node>& button : answerButtons)
        if (button) button->SetActive(false);
    answerLabels.clear();
    // With 2 buttons and 3 answers the first two are shown. An empty button handle still gets its
    // label, which keeps label i matched to button i.
    const std::size_t shown = std::min(answerButtons.size(), answers.size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (answerButtons[i]) answerButtons[i]->SetActive(true);
        answerLabels.push_back(answers[i]);
    }
    if (UIAssistant* ui = UIAssistant::main()) ui->SetPanelVisible(kPanelName, true, false);
}

void Question::SetResult(int i) {
    Result = i;
    wainting = false;
    if (UIAssistant* ui = UIAssistant::main()) ui->SetPanelVisible(kPanelName, false, false);
}

// The texts are taken by value because the routine uses them after its first suspension, when the
// caller's arguments may be gone.
Routine Question::AskAndWait(std::string titleText, std::string question, std::vector<std::string> answers,
                             int& result) {
    result = -1;
    // Ask would return without touching Result, and an older question's answer would be read
    // below.
    if (answers.empty()) {
        Log::Error("Question without answers!");
        co_return;
    }
    Handle<Question> asked(main());
    if (!asked) {
        if (const std::optional<int> answer = Automatic(titleText, question, answers)) result = *answer;
        else Log::Error("Question \"{}\" cannot be asked: there is no question panel", titleText);
        co_return;
    }
    asked->Ask(titleText, question, answers);
    while (asked && asked->Wait()) co_yield NextFrame{};
    // If the panel is destroyed during the wait, the empty handle ends the loop and `result` stays
    // -1.
    if (asked) result = asked->GetResult();
}

}  // namespace cascade
