// Question: the modal prompt with up to as many answers as it has buttons. A caller asks, waits
// while the question is open, then reads the index of the chosen answer (0 for the first):
//
//   Question::main()->Ask("Out of moves", "Watch a video for 5 more?", {"Yes", "No"});
//   co_yield WaitWhile{[] { return Question::main()->Wait(); }};
//   const int answer = Question::main()->GetResult();
//
// or in one step, which also works when no question panel exists (headless runs with autoAnswer):
//
//   int answer = -1;
//   co_yield Question::AskAndWait("Out of moves", "Watch a video for 5 more?", {"Yes", "No"}, answer);
//
// Automatic answers: while Question::autoAnswer() is set, every question is first offered to it; an
// index it returns answers the question at once (the panel never opens), nullopt leaves the
// question to the player. The automatic player's batch runs and the tests set it; clear it after.
// (A run with no question panel at all never reaches it through RuleServices: the rule then takes
// RuleServices' own automatic answer.)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton_assistant.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"
#include "platform/routine/routine.h"
#include "platform/scene/handle.h"
#include "platform/scene/node.h"

namespace cascade {

class Question : public SingletonAssistant<Question> {
    CASCADE_PART(Question)
public:
    // The question made last in a scene (a prototype never is: a batch run without an interface has
    // none, and questions are then answered by autoAnswer alone).

    static constexpr const char* kPanelName = "Question";

    using AutoAnswer = std::function<std::optional<int>(const std::string& title, const std::string& question,
                                                        const std::vector<std::string>& answers)>;
    static AutoAnswer& autoAnswer();

    // Authored: the answer buttons, in answer order.
    std::vector<Handle<Node>> answerButtons;

    // What the panel shows: the texts, and the label of each shown button.
    std::string title;
    std::string descritpion;
    std::vector<std::string> answerLabels;

    bool wainting = false;
    int Result = 0;

    // Opens the question (logs "Question without answers!" and does nothing without answers).
    void Ask(const std::string& titleText, const std::string& question, const std::vector<std::string>& answers);
    // Bound to the i-th answer button: records the answer and closes the panel.
    void SetResult(int i);
    // True while an answer is awaited.
    bool Wait() const { return wainting; }
    int GetResult() const { return Result; }

    // Asks through Question::main() (or autoAnswer alone when there is none), lasts while the
    // question is open and stores the answer in `result`; -1 when the question could not be asked.
    // `result` must outlive the routine (a local of the routine that yields it).
    static Routine AskAndWait(std::string titleText, std::string question, std::vector<std::string> answers,
                              int& result);

protected:
    // Becomes main and installs the question hooks of RuleServices (removed when it is destroyed).
    void OnCreate() override;
    void OnDestroy() override;

private:

    static std::optional<int> Automatic(const std::string& titleText, const std::string& question,
                                        const std::vector<std::string>& answers);
};

}  // namespace cascade
