// The authoring previews of the slot and wall meshes read the level list's last design.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/content.h"
#include "field/border_renderer.h"
#include "field/slot_renderer.h"
#include "level/level_assistant.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace cascade::testing {
namespace {

namespace fs = std::filesystem;

// Two entries, so that taking the last one differs from taking the first. Only the file of the
// second is written to disk in SetUp.
constexpr const char* kList = R"~(<LevelList>
  <Level type="" bonus="" number="1" deepHeight="12" color="4" size="(5, 5)" star1="1" star2="2" star3="3" moves="9" file="level_1.xml" />
  <Level type="" bonus="" number="2" deepHeight="12" color="4" size="(5, 5)" star1="1" star2="2" star3="3" moves="9" file="level_2.xml" />
</LevelList>)~";

// Slot (1, 0) has a wall under v, and (0, 1) under h. The v of 0 at (0, 1) must not count as a
// wall, or verticalBorders would get a second entry.
constexpr const char* kLastLevel = R"~(<Level type="" bonus="" number="2" deep="0" deepHeight="12" color="4" r_colors="0" size="(5, 5)" star1="1" star2="2" star3="3" moves="9" path="">
  <parameters /><goals />
  <extensions><exten type="Wall">
    <slot coord="(1, 0)"><param name="v" value="1"/></slot>
    <slot coord="(0, 1)"><param name="h" value="1"/><param name="v" value="0"/></slot>
  </exten></extensions>
  <slots><slot position="(0, 0)"/><slot position="(1, 0)"/><slot position="(0, 1)"/></slots>
</Level>)~";

class MeshPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* content = scene.CreateNode("Content")->AddPart<Content>();
        content->LoadFile(R"(<content><prototype name="Wall"><part class="Wall"/></prototype></content>)",
                          "content/walls.xml");
        previousData = Resources::DataDirectory();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        data = fs::temp_directory_path() / ("cascade-mesh-preview-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data / "Levels");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a preview reads it.
        std::ofstream(data / "Levels" / "level_2.xml", std::ios::binary) << kLastLevel;
        Resources::SetDataDirectory(data);
    }
    void TearDown() override {
        // The data directory is shared by the whole process; left as it is, later tests would look
        // in a deleted directory.
        Resources::SetDataDirectory(previousData);
        fs::remove_all(data);
    }

    Scene scene;
    fs::path previousData;
    fs::path data;
};

TEST_F(MeshPreviewTest, PreviewsTheSlotsAndWallsOfTheLastLevel) {
    auto* surface = scene.CreateNode("Surface")->AddPart<SlotRenderer>();
    auto* walls = scene.CreateNode("Walls")->AddPart<BorderRenderer>();
    // Called before a LevelAssistant exists: both calls must return without a design, and the
    // surface must not get a mesh.
    surface->LoadLevel();
    walls->LoadLevel();
    EXPECT_TRUE(surface->slots.empty()) << "no level list: nothing to preview";
    EXPECT_EQ(surface->mesh, nullptr);

    auto* list = scene.CreateNode("Levels")->AddPart<LevelAssistant>();
    list->loadLevelLowData(kList, "level/leveldata.xml");
    surface->LoadLevel();
    EXPECT_EQ(surface->slots, (std::vector<int2>{{0, 0}, {1, 0}, {0, 1}}));
    // Three slots of one quad each, six indices to a quad: 18.
    EXPECT_EQ(surface->mesh->triangles.size(), 3u * 6) << "sizes 0: the surface alone";
    walls->LoadLevel();
    EXPECT_EQ(walls->verticalBorders, (std::vector<int2>{{1, 0}}));
    EXPECT_EQ(walls->horizontalBorders, (std::vector<int2>{{0, 1}}));
    EXPECT_FALSE(walls->mesh->triangles.empty());
}

}  // namespace
}  // namespace cascade::testing
