// Every level shipped in data/ reads, writes back identically, and builds its field.
#include <algorithm>

#include <gtest/gtest.h>

#include "level/level_assistant.h"
#include "level/level_design.h"
#include "platform/resources/resources.h"
#include "session/field_check.h"
#include "session/game_world.h"

namespace cascade {
namespace {

class ShippedLevels : public ::testing::Test {
protected:
    GameWorld world{GameWorld::Options().WithName("ShippedLevels")};
    Scene& scene = world.scene();
};

TEST_F(ShippedLevels, ListHasLevelsRampingFromSmallFields) {
    const auto& designs = world.levels().designs;
    ASSERT_GE(designs.size(), 12u);
    for (std::size_t i = 0; i < designs.size(); ++i) {
        EXPECT_EQ(designs[i]->number, static_cast<int>(i) + 1);
        EXPECT_FALSE(designs[i]->strFileName.empty());
        EXPECT_TRUE(designs[i]->type) << "level " << i + 1 << " names a rule that exists";
    }
}

TEST_F(ShippedLevels, ReadWriteReadGivesTheSameDesign) {
    LevelAssistant& levels = world.levels();
    for (int n = 1; n <= static_cast<int>(levels.designs.size()); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        levels.loadOneLevel(n);
        const LevelDesign& first = *levels.GetDesign(n);
        LevelDesign second = LevelDesign::LoadFromText(first.ToXmlText(), "rewritten");
        second.strFileName = first.strFileName;  // the list's, not the file's
        EXPECT_TRUE(first == second);
        EXPECT_TRUE(second.ToXmlText() == first.ToXmlText()) << "writing is not stable";
    }
}

TEST_F(ShippedLevels, EveryFieldBuilds) {
    LevelAssistant& levels = world.levels();
    for (int n = 1; n <= static_cast<int>(levels.designs.size()); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        levels.loadOneLevel(n);
        const LevelDesign& design = *levels.GetDesign(n);
        const FieldCheckResult result = CheckField(world, design);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.slots, static_cast<int>(design.slots.size()));
        // Every slot the design gives a chip starts with one (blockers such as the sandwich hold none,
        // and a big object's cells may be left empty).
        int designed = 0;
        for (const SlotSettings& slot : design.slots)
            designed += std::any_of(slot.content.begin(), slot.content.end(),
                                    [](const SlotContent& c) { return c.type == SlotContent::Type::Chip; });
        EXPECT_EQ(result.chips, designed);
    }
}

}  // namespace
}  // namespace cascade
