/*
 * Exercises the question dialog through its three entrances: Ask on the panel, the static routine
 * AskAndWait, and the RuleServices calls made for level rules. A test asks, then answers with
 * SetResult or lets the static autoAnswer hook do it, and reads Wait, the result and the panel's
 * visibility. An answer is the index of the chosen entry in the list passed in. With the panel
 * destroyed, AskAndWait depends on autoAnswer and otherwise fails, while RuleServices falls back
 * to the last answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/routine_host.h"
#include "rules/rule_services.h"
#include "ui_fixture.h"

namespace cascade::testing {
namespace {

using Names = std::vector<std::string>;

class QuestionTest : public UiFixture {
protected:
    void SetUp() override {
        MakeUi();
        question = Question::main();
        ASSERT_NE(question, nullptr);
        // Question::main() is static, so this makes sure that it returned the panel of this test's
        // scene.
        ASSERT_EQ(question->scene(), &scene);
    }

    // Reads each button's own active flag, in the order of answerButtons, so the result does not
    // depend on whether the panel around them is open.
    std::vector<bool> ButtonsShown() const {
        std::vector<bool> out;
        for (const Handle<Node>& button : question->answerButtons) out.push_back(button->activeSelf());
        return out;
    }

    // Runs AskAndWait on a host; `result` and `done` are read after frames.
    void StartAskAndWait(Names answers) {
        // The lambda captures nothing on purpose: it is a coroutine, and captures would die with
        // the lambda object when this function returns, while parameters live in the coroutine
        // frame. The two references point at fixture members, which outlast the call.
        auto drive = [](Names a, int& r, bool& d) -> Routine {
            // The inner routine has to finish before the next line runs, so done becomes true only
            // once there is a result.
            co_yield Question::AskAndWait("Title", "Text?", std::move(a), r);
            d = true;
        };
        scene.CreateNode("Caller")->AddPart<RoutineHost>()->StartRoutine(drive(std::move(answers), result, done));
    }

    Question* question = nullptr;
    // Neither an answer index nor the -1 that a failed AskAndWait gives, so a result that was
    // never written can be told apart.
    int result = -2;
    bool done = false;
};

TEST_F(QuestionTest, AskShowsTheQuestionWithOneButtonPerAnswer) {
    struct Case {
        Names answers;
        std::vector<bool> buttons;
    };
    for (const Case& c : {Case{{"Yes", "No"}, {true, true, false}},
                          Case{{"Only"}, {true, false, false}},
                          Case{{"1", "2", "3", "4"}, {true, true, true}}}) {
        question->Ask("Title", "Text?", c.answers);
        EXPECT_TRUE(question->Wait());
        EXPECT_TRUE(Visible("Question"));
        EXPECT_EQ(question->title, "Title");
        EXPECT_EQ(question->descritpion, "Text?");
        EXPECT_EQ(ButtonsShown(), c.buttons);
        // There are three buttons, so four answers give min(3, 4) = 3 labels and the fourth is
        // left out without an error being logged.
        const std::size_t labels = std::min<std::size_t>(3, c.answers.size());
        EXPECT_EQ(question->answerLabels, Names(c.answers.begin(), c.answers.begin() + static_cast<long>(labels)));

        // Closes the question so that the next case has to open the panel itself.
        question->SetResult(0);
        EXPECT_FALSE(question->Wait());
        EXPECT_FALSE(Visible("Question"));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(QuestionTest, SetResultRecordsTheAnswerAndClosesThePanel) {
    question->Ask("Out of moves", "More moves?", {"Yes", "No"});
    Frames(5);
    EXPECT_TRUE(question->Wait()) << "waits for the player";
    question->SetResult(1);
    EXPECT_FALSE(question->Wait());
    EXPECT_EQ(question->GetResult(), 1);
    EXPECT_FALSE(Visible("Question"));
}

TEST_F(QuestionTest, QuestionWithoutAnswersLogsAndStaysClosed) {
    int offered = 0;
    // The hook would accept with answer 0, so a count of zero shows that an empty question is
    // turned away before the hook is consulted.
    Question::autoAnswer() = [&](const std::string&, const std::string&, const Names&) -> std::optional<int> {
        ++offered;
        return 0;
    };
    question->Ask("Title", "Text?", {});
    EXPECT_EQ(errors, Names{"Question without answers!"});
    EXPECT_FALSE(question->Wait());
    EXPECT_FALSE(Visible("Question"));
    EXPECT_EQ(offered, 0);
}

TEST_F(QuestionTest, AutoAnswerAnswersAtOnceWithoutOpeningThePanel) {
    std::vector<std::string> seen;
    Question::autoAnswer() = [&](const std::string& title, const std::string& text, const Names& answers)
        -> std::optional<int> {
        seen = {title, text, answers.back()};
        return 1;
    };
    question->Ask("Rate us", "Do you like it?", {"Yes", "Later"});
    EXPECT_FALSE(question->Wait());
    EXPECT_EQ(question->GetResult(), 1);
    EXPECT_FALSE(Visible("Question"));
    EXPECT_EQ(seen, (Names{"Rate us", "Do you like it?", "Later"}));
}

TEST_F(QuestionTest, AutoAnswerThatDeclinesOrIsOutOfRangeLeavesTheQuestionToThePlayer) {
    // No value means that the hook declines. For two answers the valid indices are 0 and 1, so 2
    // lies just past the end and -1 just before the start; these two must each log one error.
    for (std::optional<int> answer : {std::optional<int>(), std::optional<int>(2), std::optional<int>(-1)}) {
        errors.clear();
        Question::autoAnswer() = [answer](const std::string&, const std::string&, const Names&) { return answer; };
        question->Ask("Title", "Text?", {"Yes", "No"});
        EXPECT_TRUE(question->Wait());
        EXPECT_TRUE(Visible("Question"));
        EXPECT_EQ(errors.size(), answer ? 1u : 0u) << "an impossible answer is reported";
        question->SetResult(0);
    }
}

TEST_F(QuestionTest, AskAndWaitLastsUntilTheAnswer) {
    StartAskAndWait({"Yes", "No"});
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_TRUE(Visible("Question"));
    question->SetResult(1);
    // The routine notices the answer when the scene next steps it, so done is read after a frame.
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(result, 1);
}

TEST_F(QuestionTest, AskAndWaitWithAutoAnswerEndsInTheSameStep) {
    Question::autoAnswer() = [](const std::string&, const std::string&, const Names&) { return std::optional<int>(0); };
    StartAskAndWait({"Watch", "Give up"});
    // No frame has been run: with an automatic answer the routine reaches its end inside
    // StartRoutine.
    EXPECT_TRUE(done);
    EXPECT_EQ(result, 0);
}

TEST_F(QuestionTest, AskAndWaitWithoutAQuestionPanelUsesAutoAnswerOrFails) {
    question->node()->Destroy();
    Frames(1);
    ASSERT_EQ(Question::main(), nullptr);

    StartAskAndWait({"Yes", "No"});
    EXPECT_TRUE(done);
    // With neither a panel nor an automatic answer the routine must still end, with -1 and one
    // logged error, or its caller would wait for ever.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(errors.size(), 1u);

    // The first run left this true, so it is reset for the second run to prove that it finished as
    // well.
    done = false;
    Question::autoAnswer() = [](const std::string&, const std::string&, const Names&) { return std::optional<int>(1); };
    StartAskAndWait({"Yes", "No"});
    EXPECT_TRUE(done);
    EXPECT_EQ(result, 1);
}

TEST_F(QuestionTest, LevelRuleQuestionsGoThroughThePanelWhileItExists) {
    RuleServices::Ask("Out of moves", "More moves?", {"Watch", "Give up"});
    EXPECT_TRUE(RuleServices::QuestionWaiting());
    EXPECT_TRUE(Visible("Question"));
    question->SetResult(0);
    EXPECT_FALSE(RuleServices::QuestionWaiting());
    EXPECT_EQ(RuleServices::QuestionResult(), 0);

    question->node()->Destroy();
    Frames(1);
    // Without a panel the rule's own automatic answer (the last one) is taken.
    RuleServices::Ask("Out of moves", "More moves?", {"Watch", "Give up"});
    EXPECT_FALSE(RuleServices::QuestionWaiting());
    EXPECT_EQ(RuleServices::QuestionResult(), 1);
}

}  // namespace
}  // namespace cascade::testing
