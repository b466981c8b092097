/*
 * Exercises the level list and the loading, selecting and saving of single levels against a
 * private data directory. The fixture points Resources at that directory, and the tests write the
 * list and level files there or pass the list as text. A list load fills the designs with headers
 * that have no slots; loadOneLevel swaps one header for the full design from its own file, and
 * SelectDesign does so for the level it selects. Failure tests check that the earlier designs stay
 * in place. Hooks count seed draws and simulate a moving interface.
 */
#include "level/level_assistant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "level/level_test_support.h"
#include "platform/log.h"
#include "platform/resources/resources.h"
#include "rules/rule_services.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

// Entry 1 has every attribute, entry 2 leaves bonus and path empty, and entry 3 omits the optional
// ones and names a rule the registry lacks. Tests edit this text through Replace, which changes
// the first match, so star2="20" hits entry 1 and moves="15" hits entry 2.
constexpr const char* kList = R"~(<?xml version="1.0" encoding="utf-8"?>
<LevelList>
  <Level type="SwapRule" bonus="MovesBonus" number="1" deep="0" deepHeight="12" color="4" r_colors="0" size="(6, 7)" star1="10" star2="20" star3="30" moves="20" path="p1" physic="Realistic" mask=" 0 , 1 " file="level_1.xml" />
  <Level type="ClickRule" bonus="" number="2" deep="1" deepHeight="24" color="5" size="(8, 8)" star1="11" star2="21" star3="31" moves="15" path="" file="level_2.xml" />
  <Level type="Missing" number="3" deepHeight="12" color="4" size="(5, 5)" star1="1" star2="2" star3="3" moves="9" />
</LevelList>
)~";

// Repeats entry 1 of the list with a chosen move count, plus one slot and no file attribute. The
// move count and the slot show that the level file was read, while a file name can come from the
// list alone.
std::string DesignText(int moves) {
    return R"~(<Level type="SwapRule" bonus="MovesBonus" number="1" deep="0" deepHeight="12" color="4" r_colors="0" size="(6, 7)" star1="10" star2="20" star3="30" moves=")~" +
           std::to_string(moves) + R"~(" path="p1">
  <parameters /><goals /><extensions />
  <slots><slot position="(0, 0)"><c name="SimpleChip" type="0" /></slot></slots>
</Level>)~";
}

// Adds a temporary data directory to the level content world, so resource reads see just what a
// test has written.
class LevelAssistantTest : public LevelContentTest {
protected:
    void SetUp() override {
        previousData = Resources::DataDirectory();
        // The process id keeps test processes running at the same time out of each other's files;
        // remove_all then clears what an earlier process with the same id may have left.
        data = fs::temp_directory_path() / ("cascade-level-test-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data / "Levels");
        fs::create_directories(data / "level");
        Resources::SetDataDirectory(data);
        assistant = &world.levels();
    }
    // Restores the previous directory before deleting the temporary one, so Resources does not
    // point at a removed path.
    void TearDown() override {
        Resources::SetDataDirectory(previousData);
        fs::remove_all(data);
    }
    // The parent directory must exist, because ofstream does not create it; SetUp makes Levels and
    // level for this. Binary mode writes line ends unchanged on every platform.
    void Write(const fs::path& relative, const std::string& text) {
        std::ofstream(data / relative, std::ios::binary) << text;
    }

    fs::path previousData;
    fs::path data;
    LevelAssistant* assistant = nullptr;
};

TEST_F(LevelAssistantTest, ReadsTheHeadersOfTheList) {
    assistant->loadLevelLowData(kList, "level/leveldata.xml");
    ASSERT_EQ(assistant->designs.size(), 3u);
    const LevelDesign& one = *assistant->designs[0];
    // Compares pointers: the name in the text resolves to the registry's own prototype, not to a
    // copy.
    EXPECT_EQ(one.type.get(), Rule("SwapRule"));
    EXPECT_EQ(one.bonus.get(), Bonus("MovesBonus"));
    EXPECT_EQ(one.number, 1);
    EXPECT_FALSE(one.deep);
    EXPECT_EQ(one.fieldSize, int2(6, 7));
    EXPECT_EQ(one.firstStarScore, 10);
    EXPECT_EQ(one.thirdStarScore, 30);
    EXPECT_EQ(one.movesCount, 20);
    EXPECT_EQ(one.path, "p1");
    EXPECT_EQ(one.chipPhysic, "Realistic");
    // Spaces around the numbers are accepted: " 0 , 1 " gives colours 0 and 1, Red and Green.
    EXPECT_EQ(one.Mask(), (std::vector<ItemColor>{ItemColor::Red, ItemColor::Green}));
    EXPECT_EQ(one.strFileName, "level_1.xml");
    EXPECT_TRUE(one.randomizeColors);  // r_colors comes from the level's own file
    EXPECT_TRUE(one.slots.empty());

    const LevelDesign& two = *assistant->designs[1];
    EXPECT_EQ(two.type.get(), Rule("ClickRule"));
    EXPECT_FALSE(two.bonus);
    EXPECT_TRUE(two.deep);
    EXPECT_EQ(two.deepHeight, 24);
    EXPECT_TRUE(two.Mask().empty());

    // Names, flags and texts that are missing read as empty texts.
    const LevelDesign& three = *assistant->designs[2];
    // The type is present here as "Missing", but no prototype has that name; the load leaves the
    // type empty and does not fail.
    EXPECT_FALSE(three.type);
    EXPECT_FALSE(three.bonus);
    EXPECT_FALSE(three.deep);
    EXPECT_EQ(three.path, "");
    EXPECT_EQ(three.strFileName, "");
}

TEST_F(LevelAssistantTest, MalformedListFailsAndKeepsTheDesigns) {
    assistant->loadLevelLowData(kList, "level/leveldata.xml");
    // Copies the pointers, so the later comparison also fails if a design was replaced by an equal
    // one.
    const auto before = assistant->designs;
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {" moves=\"15\"", "", R"~(list file level/leveldata.xml: item 2 of <LevelList>: attribute "moves" of <Level> is missing)~"},
        {"star2=\"20\"", "star2=\"abc\"",
         R"~(list file level/leveldata.xml: item 1 of <LevelList>: attribute "star2" of <Level>: "abc" is not an integer)~"},
        {"size=\"(5, 5)\"", "size=\"\"",
         R"~(item 3 of <LevelList>: attribute "size" of <Level>: Can't to parse "" to int2 format.)~"},
        {"mask=\" 0 , 1 \"", "mask=\"0;1\"", R"~(attribute "mask" of <Level>: "0;1" is not an integer)~"},
        {"<LevelList>", "<Levels>", "list file level/leveldata.xml: not well-formed XML"},
        {"LevelList", "Levels", "list file level/leveldata.xml: element <LevelList> of the document is missing"},
    };
    for (const auto& c : cases) {
        std::string text = Replace(kList, c.from, c.to);
        // Renaming just the opening tag would give mismatched tags, which is the "not well-formed"
        // case above. Renaming the closing tag as well keeps the XML valid, so the error is about
        // the missing root element.
        if (std::string_view(c.from) == "LevelList") text = Replace(text, "/LevelList", "/Levels");
        try {
            assistant->loadLevelLowData(text, "level/leveldata.xml");
            ADD_FAILURE() << "accepted the change of " << c.from;
        } catch (const LevelFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Checked after each case, so a failed load can neither clear the list nor leave it half
        // filled.
        EXPECT_EQ(assistant->designs, before);
    }
}

TEST_F(LevelAssistantTest, ReadsTheListResource) {
    Write("level/leveldata.xml", kList);
    std::vector<std::string> lines;
    const int id = Log::AddCallback([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    assistant->loadLevelLowData();
    // The callback holds a reference to the local lines, so it has to be removed before the test
    // returns.
    Log::RemoveCallback(id);
    EXPECT_EQ(assistant->designs.size(), 3u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("text = ") + kList);
}

TEST_F(LevelAssistantTest, GetDesignCountsFromOne) {
    assistant->loadLevelLowData(kList, "list");
    EXPECT_EQ(assistant->GetDesign(1), assistant->designs[0]);
    EXPECT_EQ(assistant->GetDesign(3), assistant->designs[2]);
    // 0 and -1 lie below the first level and 4 is one past the last of three; each gives null, not
    // an exception.
    for (int n : {0, -1, 4, 100}) EXPECT_EQ(assistant->GetDesign(n), nullptr) << n;
}

TEST_F(LevelAssistantTest, LoadOneLevelReplacesTheEntryAndKeepsItsFileName) {
    assistant->loadLevelLowData(kList, "list");
    Write("Levels/level_1.xml", DesignText(33));
    std::vector<std::string> lines;
    const int id = Log::AddCallback([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    assistant->loadOneLevel(1);
    Log::RemoveCallback(id);
    // The log shows the zero-based index: level 1 is entry 0.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "loadOneLevel = 0"), lines.end());

    const auto loaded = assistant->GetDesign(1);
    EXPECT_EQ(loaded->movesCount, 33);
    EXPECT_FALSE(loaded->randomizeColors);
    EXPECT_EQ(loaded->slots.size(), 1u);
    EXPECT_EQ(loaded->strFileName, "level_1.xml");

    // Chosen again, the level is read from its file again.
    Write("Levels/level_1.xml", DesignText(12));
    assistant->loadOneLevel(1);
    EXPECT_EQ(assistant->GetDesign(1)->movesCount, 12);
    EXPECT_EQ(assistant->GetDesign(1)->strFileName, "level_1.xml");
    // The second load puts a new object in the list and does not update the earlier one in place.
    EXPECT_NE(assistant->GetDesign(1), loaded);
}

TEST_F(LevelAssistantTest, FailedLevelFileKeepsTheHeader) {
    assistant->loadLevelLowData(kList, "list");
    const auto header = assistant->GetDesign(2);

    try {
        assistant->loadOneLevel(2);  // no file yet
        ADD_FAILURE();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Levels/level_2.xml"), std::string::npos) << e.what();
    }
    EXPECT_EQ(assistant->GetDesign(2), header);

    // The leading space in the pattern removes the whole attribute and leaves the tag well-formed,
    // so the error concerns the missing moves.
    Write("Levels/level_2.xml", Replace(DesignText(5), " moves=\"5\"", ""));
    try {
        assistant->loadOneLevel(2);
        ADD_FAILURE();
    } catch (const LevelFormatError& e) {
        EXPECT_EQ(std::string(e.what()), R"~(level file Levels/level_2.xml: attribute "moves" of <Level> is missing)~");
    }
    EXPECT_EQ(assistant->GetDesign(2), header);
    // 15 is the list's value, so nothing from the rejected file reached the header.
    EXPECT_EQ(header->movesCount, 15);

    EXPECT_THROW(assistant->loadOneLevel(3), LevelFormatError);  // no file name at all
    // Past the end of the list this throws, whereas GetDesign returns null for the same number.
    EXPECT_THROW(assistant->loadOneLevel(4), std::out_of_range);
}

TEST_F(LevelAssistantTest, SelectDesignPicksThePage) {
    assistant->loadLevelLowData(kList, "list");
    Write("Levels/level_1.xml", DesignText(33));
    int draws = 0;
    LevelAssistant::hooks().drawRandomSeed = [&] { ++draws; };
    // An existing level leads to one of two pages depending on lives; a number outside the list
    // leads to MoreLevels whatever the lives.
    const struct {
        int n;
        bool hasLife;
        const char* page;
    } cases[] = {{1, true, "LevelSelectedPopup"}, {1, false, "NotEnoughLifes"}, {0, true, "MoreLevels"},
                 {4, true, "MoreLevels"},         {-2, false, "MoreLevels"}};
    for (const auto& c : cases) {
        const int drawsBefore = draws;
        EXPECT_EQ(LevelAssistant::SelectDesign(c.n, c.hasLife), c.page) << c.n;
        // The seed is drawn once per call, even when no level is found or no life is left.
        EXPECT_EQ(draws, drawsBefore + 1);
        EXPECT_EQ(LevelDesign::selected(), assistant->GetDesign(c.n));
    }
    // The last case, -2, cleared the selection, so the next call has to set it again.
    EXPECT_EQ(LevelDesign::selected(), nullptr);
    LevelAssistant::SelectDesign(1, true);
    ASSERT_NE(LevelDesign::selected(), nullptr);
    EXPECT_EQ(LevelDesign::selected()->movesCount, 33);  // the full design, not the header
    EXPECT_EQ(LevelDesign::selected()->strFileName, "level_1.xml");
}

TEST_F(LevelAssistantTest, SelectDesignIsIgnoredWhileTheInterfaceAnimates) {
    assistant->loadLevelLowData(kList, "list");
    const auto header = assistant->GetDesign(1);
    int draws = 0;
    LevelAssistant::hooks().drawRandomSeed = [&] { ++draws; };
    LevelAssistant::hooks().isInterfaceAnimating = [] { return true; };
    EXPECT_EQ(LevelAssistant::SelectDesign(1, true), "");
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(LevelDesign::selected(), nullptr);
    // The refusal comes before any loading: no level file was written here, so an attempt to read
    // one would throw.
    EXPECT_EQ(assistant->GetDesign(1), header);
}

TEST_F(LevelAssistantTest, SelectDesignAsksTheInterfaceItselfWhenNoMapInstalledAHook) {
    // No map displayer: nobody set the list's own hook, only the interface says a panel animates.
    assistant->loadLevelLowData(kList, "list");
    Write("Levels/level_1.xml", DesignText(33));
    // Precondition: with this hook set, the test would not reach the fallback to the interface's
    // own hook.
    ASSERT_FALSE(LevelAssistant::hooks().isInterfaceAnimating);
    int draws = 0;
    LevelAssistant::hooks().drawRandomSeed = [&] { ++draws; };
    bool animating = true;
    RuleServices::hooks().interfaceAnimating = [&] { return animating; };
    EXPECT_EQ(LevelAssistant::SelectDesign(1, true), "");
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(LevelDesign::selected(), nullptr);
    // The hook reads this variable by reference, so the change takes effect without installing it
    // again.
    animating = false;
    EXPECT_EQ(LevelAssistant::SelectDesign(1, true), LevelAssistant::pageLevelSelected)
        << "once it has stopped";
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(LevelDesign::selected(), assistant->GetDesign(1));
}

TEST_F(LevelAssistantTest, SavedListReadsBackAndUpdateNumbersRenumbers) {
    assistant->loadLevelLowData(kList, "list");
    // The numbers now run 3, 2, 1, so UpdateNumbers has to rewrite them from the positions; the
    // SwapRule entry ends up as number 3.
    std::swap(assistant->designs[0], assistant->designs[2]);
    assistant->UpdateNumbers();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(assistant->GetDesign(n)->number, n);

    const fs::path file = data / "level" / "leveldata.xml";
    assistant->saveLevelLowData(file);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The saved line differs from the source: r_colors is 1 because a header load ignores the
    // list's 0, and the mask is written without spaces.
    EXPECT_NE(text.find("<Level type=\"SwapRule\" bonus=\"MovesBonus\" number=\"3\" deep=\"0\" deepHeight=\"12\" "
                        "color=\"4\" r_colors=\"1\" size=\"(6, 7)\" star1=\"10\" star2=\"20\" star3=\"30\" "
                        "moves=\"20\" path=\"p1\" physic=\"Realistic\" mask=\"0,1\" file=\"level_1.xml\" />"),
              std::string::npos)
        << text;

    const auto saved = assistant->designs;
    assistant->loadLevelLowData();
    ASSERT_EQ(assistant->designs.size(), saved.size());
    // Compares values, since the reload creates new design objects.
    for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_TRUE(*assistant->designs[i] == *saved[i]) << i;
}

}  // namespace
}  // namespace cascade
