// The designer's level check: one broken level per row, the problem it must report, where, and how bad.
#include "session/level_check.h"

#include <gtest/gtest.h>

#include "platform/resources/resources.h"
#include "session/game_world.h"

namespace cascade {
namespace {

// Each test starts from the shipped level's text and changes it in memory, so a reported problem
// can be put down to that change. The world is declared before the text and is therefore up when
// the level is loaded.
class LevelCheck : public ::testing::Test {
protected:
    GameWorld world{GameWorld::Options().WithName("LevelCheck")};
    // Level 1 as shipped: a 6 × 6 field, slot (0, 0) on line 12 with its chip on line 13.
    const std::string level = Resources::LoadText("Levels/level_1");

    // Replaces the first match only, so a pattern that occurs many times, such as a chip's colour,
    // changes the earliest one, and the expected line follows from that. A pattern that is not
    // found fails the test and returns the text unchanged.
    std::string Changed(const std::string& from, const std::string& to) const {
        std::string text = level;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
};

// Formats the problems one per line under the file name "f", both for failure output and for tests
// that compare the wording.
std::string Listed(const std::vector<LevelProblem>& problems) {
    std::string out;
    for (const LevelProblem& p : problems) out += FormatProblem(p, "f") + "\n";
    return out;
}

// The baseline for the rest: if the shipped text had a problem of its own, the tests that expect
// an exact number would count it too.
TEST_F(LevelCheck, ShippedLevelHasNoProblem) {
    const LevelFileCheck check = CheckLevelText(level, "level_1.xml");
    ASSERT_TRUE(check.design);
    EXPECT_TRUE(check.problems.empty()) << Listed(check.problems);
}

// Each row makes one replacement and expects exactly one problem, so a mistake must not set off
// further reports. A size of (0, 0), for example, must not also report every slot as outside the
// field.
TEST_F(LevelCheck, EachMistakeIsReportedWithItsLine) {
    using Severity = LevelProblem::Severity;
    struct Case {
        const char* from;
        const char* to;
        Severity severity;
        // The line in the changed text where the problem must be placed, counted from 1.
        int line;
        // The start of the message, not necessarily all of it, so a row can leave out a tail that
        // another row already spells out.
        const char* message;
    };
    // Cuts out the whole slots element, closing tag included; the 8 is the length of "</slots>".
    // The string must outlive the table, which keeps a pointer into it.
    const std::string slots = level.substr(level.find("<slots>"), level.find("</slots>") + 8 - level.find("<slots>"));
    const Case cases[] = {
        {"size=\"(6, 6)\"", "size=\"(0, 0)\"", Severity::Error, 1, "size (0, 0) is outside 4..12 on a side"},
        {"size=\"(6, 6)\"", "size=\"(-5, -5)\"", Severity::Error, 1,
         "size (-5, -5) is outside 4..12 on a side"},
        {"size=\"(6, 6)\"", "size=\"(2147483647, 2147483647)\"", Severity::Error, 1,
         "size (2147483647, 2147483647) is outside 4..12 on a side"},
        {"deep=\"0\" deepHeight=\"12\"", "deep=\"1\" deepHeight=\"99\"", Severity::Error, 1,
         "deepHeight 99 of a deep level is outside 6..50"},
        {"moves=\"20\"", "moves=\"-1\"", Severity::Error, 1, "moves -1: a level needs at least one move"},
        {"moves=\"20\"", "moves=\"0\"", Severity::Error, 1, "moves 0: a level needs at least one move"},
        {"color=\"4\" r_colors", "color=\"99\" r_colors", Severity::Error, 1,
         "colour count 99 is outside 3..6"},
        {"mask=\"\"", "mask=\"1,7\"", Severity::Error, 1,
         "mask colour 7 is not one of 0..5, 100, 101 or 102"},
        {"<p name=\"color\" value=\"0\"", "<p name=\"color\" value=\"57\"", Severity::Error, 13,
         "colour 57 of piece \"SimpleChip\" is not one of 0..5, 100, 101 or 102"},
        {"<p name=\"color\" value=\"0\"", "<p name=\"color\" value=\"-1\"", Severity::Error, 13,
         "colour -1 of piece \"SimpleChip\" is not one of"},
        {slots.c_str(), "<slots/>", Severity::Error, 11, "<slots> is empty: the level has no field"},
        {"position=\"(0, 0)\"", "position=\"(6, 0)\"", Severity::Error, 12,
         "slot (6, 0) is outside the field (0..5, 0..5)"},
        {"position=\"(0, 0)\"", "position=\"(0, -1)\"", Severity::Error, 12,
         "slot (0, -1) is outside the field"},
        {"position=\"(0, 1)\"", "position=\"(0, 0)\"", Severity::Error, 17,
         "slot (0, 0) is given again (first on line 12)"},
        {"<c name=\"SimpleChip\"", "<c name=\"NoSuchChip\"", Severity::Error, 13,
         "piece \"NoSuchChip\" is not a prototype"},
        {"type=\"MatchThreeSwapRule\"", "type=\"NoSuchRule\"", Severity::Error, 1,
         "rule \"NoSuchRule\" is not a prototype"},
        {"bonus=\"AutoPlayBonus\"", "bonus=\"NoSuchBonus\"", Severity::Error, 1,
         "bonus \"NoSuchBonus\" is not a prototype"},
        {"<goal type=\"ColorCollectionGoal\">", "<goal type=\"NoSuchGoal\">", Severity::Error, 4,
         "goal \"NoSuchGoal\" is not a prototype"},
        {"<param name=\"count\" value=\"2\"", "<param name=\"count\" value=\"-2\"", Severity::Error, 4,
         "goal 1 \"count\" is negative (-2)"},
        {"<param name=\"count_0\" value=\"8\"", "<param name=\"count_0\" value=\"2147483647\"",
         Severity::Error, 4,
         "goal 1 \"count_0\" is 2147483647, more than the level can give: 20 moves that each cleared all 36 "
         "slots "
         "would collect 720"},
        {"<param name=\"count_1\" value=\"8\"", "<param name=\"count_1\" value=\"721\"", Severity::Error, 4,
         "goal 1 \"count_1\" is 721, more than the level can give"},
        {"star1=\"300\"", "star1=\"-300\"", Severity::Error, 1, "star1 score -300 is negative"},
        {"star3=\"1000\"", "star3=\"500\"", Severity::Warning, 1, "star scores 300, 600, 500 do not rise"},
        {"deep=\"0\"", "deep=\"maybe\"", Severity::Warning, 1,
         "deep=\"maybe\" is neither \"0\" nor \"1\"; read as 0"},
        {"r_colors=\"1\"", "r_colors=\"yes\"", Severity::Warning, 1,
         "r_colors=\"yes\" is neither \"0\" nor \"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const LevelFileCheck check = CheckLevelText(Changed(c.from, c.to), "f");
        ASSERT_TRUE(check.design);
        // Asserted before front() is taken, as an empty list has no first element.
        ASSERT_EQ(check.problems.size(), 1u) << Listed(check.problems);
        const LevelProblem& p = check.problems.front();
        EXPECT_EQ(p.severity, c.severity);
        EXPECT_EQ(p.line, c.line);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(p.message.rfind(c.message, 0), 0u) << p.message;
        // A level with nothing but warnings must not count as having errors.
        EXPECT_EQ(HasErrors(check.problems), c.severity == Severity::Error);
    }
}

// The upper limit itself is allowed: 20 moves times 36 slots is 720, and the table above shows 721
// refused.
TEST_F(LevelCheck, AGoalCountUpToWhatEveryMoveClearingTheFieldGivesPasses) {
    const LevelFileCheck check = CheckLevelText(
        Changed("<param name=\"count_0\" value=\"8\"", "<param name=\"count_0\" value=\"720\""), "f");
    EXPECT_TRUE(check.problems.empty()) << Listed(check.problems);
}

// Puts three kinds of mistake into one text: no moves, a bad flag and a slot given many times. One
// must not hide another, and a long run of repeats is cut short in the list but not in the error
// count.
TEST_F(LevelCheck, EveryProblemIsListedAndRepeatsAreCounted) {
    std::string text = Changed("moves=\"20\"", "moves=\"0\" ");
    std::string copies;
    for (int i = 0; i < 30; ++i) copies += "<slot position=\"(1, 1)\" />\n";
    text.replace(text.find("<slots>") + 7, 0, copies);
    text.replace(text.find("deep=\"0\""), 8, "deep=\"2\"");
    const LevelFileCheck check = CheckLevelText(text, "f");
    const std::string listed = Listed(check.problems);
    EXPECT_NE(listed.find("f:1: error: moves 0"), std::string::npos) << listed;
    EXPECT_NE(listed.find("f:1: warning: deep=\"2\""), std::string::npos) << listed;
    EXPECT_NE(listed.find("f:12: error: slot (1, 1) is given again (first on line 11)"), std::string::npos) << listed;
    // The 30 copies and the shipped (1, 1) make 30 repeats: ten listed, the rest in one line.
    EXPECT_NE(listed.find("f: error: ... and 20 more like: slot (1, 1) is given again"), std::string::npos) << listed;
    // 30 repeats and the missing moves make 31. The repeats folded into the summary line are
    // counted in full, while the warning about deep is not.
    EXPECT_EQ(CountErrors(check.problems), 31);
}

// Without a required attribute no design can be made, so the result holds the read error alone and
// the checks on values do not add to it.
TEST_F(LevelCheck, TextThatDoesNotReadIsOneError) {
    const LevelFileCheck check = CheckLevelText(Changed(" moves=\"20\"", ""), "f");
    EXPECT_FALSE(check.design);
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_NE(check.problems[0].message.find("attribute \"moves\" of <Level> is missing"), std::string::npos);
}

// A design changed in memory has no text positions to point at, so the same mistakes are reported
// without them.
TEST_F(LevelCheck, ADesignAloneIsCheckedWithoutLines) {
    LevelDesign design = LevelDesign::LoadFromText(level, "f");
    EXPECT_TRUE(CheckLevelDesign(design).empty());
    design.movesCount = -1;
    // Adds a second copy of the first slot, (0, 0), to get a repeat.
    design.slots.push_back(design.slots.front());
    const std::vector<LevelProblem> problems = CheckLevelDesign(design);
    ASSERT_EQ(problems.size(), 2u) << Listed(problems);
    EXPECT_EQ(problems[0].line, 0);
    EXPECT_EQ(Listed(problems), "f: error: moves -1: a level needs at least one move\n"
                                "f: error: slot (0, 0) is given again\n");
}

}  // namespace
}  // namespace cascade
