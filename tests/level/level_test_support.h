// Shared setup of the level tests: a world with a registry of level prototypes, and text edits.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/content.h"
#include "level/level_extension.h"
#include "rules/level_rule.h"
#include "session/complete_bonus.h"
#include "session/level_goal.h"
#include "support/world_fixture.h"

namespace cascade {

// A minimal concrete level extension.
class LevelTestWall : public ILevelExtension {
    CASCADE_PART(LevelTestWall)
public:
    int setups = 0;
    void Setup(LevelExtensionInfo&) override { ++setups; }
};

// A world whose registry holds two rules, a bonus, a goal and an extension prototype.
class LevelContentTest : public testing::WorldFixture {
protected:
    LevelContentTest();

    static LevelRule* Rule(std::string_view name) { return Content::GetPrefab<LevelRule>(name); }
    static CompleteBonus* Bonus(std::string_view name) { return Content::GetPrefab<CompleteBonus>(name); }
    static ILevelGoal* Goal(std::string_view name) { return Content::GetPrefab<ILevelGoal>(name); }
    static ILevelExtension* Extension(std::string_view name) { return Content::GetPrefab<ILevelExtension>(name); }
};

// `text` with the first `from` replaced by `to`; fails the test when `from` is not there.
inline std::string Replace(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture has no " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// `text` with every `from` replaced by `to`; fails the test when `from` is not there.
inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    EXPECT_NE(text.find(from), std::string::npos) << "fixture has no " << from;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace cascade
