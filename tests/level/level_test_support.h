// Shared setup of the level tests: a registry with a rule, a bonus, a goal and an extension prototype.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/content.h"
#include "level/level_extension.h"
#include "platform/scene/scene.h"
#include "rules/level_rule.h"
#include "session/complete_bonus.h"
#include "session/level_goal.h"

namespace cascade {

// A minimal concrete level extension.
class LevelTestWall : public ILevelExtension {
    CASCADE_PART(LevelTestWall)
public:
    int setups = 0;
    void Setup(LevelExtensionInfo&) override { ++setups; }
};

class LevelContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = scene.CreateNode("Content")->AddPart<Content>();
        content->LoadFile(R"~(<content>
  <prototype name="SwapRule"><part class="MatchThreeSwapRule"/></prototype>
  <prototype name="ClickRule"><part class="MatchThreeSwapRule"/></prototype>
  <prototype name="MovesBonus"><part class="BombsBonus"/></prototype>
  <prototype name="CollectGoal"><part class="ILevelGoal"/></prototype>
  <prototype name="Walls"><part class="LevelTestWall"/></prototype>
</content>)~",
                          "test.xml");
        content->Initialize();
    }

    static LevelRule* Rule(std::string_view name) { return Content::GetPrefab<LevelRule>(name); }
    static CompleteBonus* Bonus(std::string_view name) { return Content::GetPrefab<CompleteBonus>(name); }
    static ILevelGoal* Goal(std::string_view name) { return Content::GetPrefab<ILevelGoal>(name); }
    static ILevelExtension* Extension(std::string_view name) { return Content::GetPrefab<ILevelExtension>(name); }

    Scene scene;
    Content* content = nullptr;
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
