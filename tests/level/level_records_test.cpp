/*
 * Checks the records a level is made of: slots and their contents, big objects, goals, and
 * extensions with parameters per cell. Each record is built in memory or parsed from a small
 * element, changed through its accessors, and compared with its XML or with a clone. Slots, big
 * objects and extensions clone deeply, while a goal's clone shares its parameter list. Extensions
 * keep a lookup index over a public list of cells, so the order of direct edits, lookups and
 * Refresh matters there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/big_object_settings.h"
#include "level/level_extension.h"
#include "level/level_goal_info.h"
#include "level/level_test_support.h"
#include "level/slot_settings.h"

namespace cascade {
namespace {

using Type = SlotContent::Type;

// Reduces contents to their names in order, which is enough to check reordering and removal.
std::vector<std::string> Names(const std::vector<SlotContent>& contents) {
    std::vector<std::string> out;
    for (const SlotContent& c : contents) out.push_back(c.name);
    return out;
}

pugi::xml_node ParseElement(pugi::xml_document& document, const char* xml) {
    EXPECT_TRUE(document.load_string(xml)) << xml;
    return document.document_element();
}

TEST(SlotSettingsTest, ChipAndBlockAreTheFirstOfTheirTypeAndSettingReplacesAll) {
    SlotSettings slot({1, 2});
    EXPECT_EQ(slot.chip(), nullptr);
    EXPECT_EQ(slot.current(), nullptr);
    // Two chips in one slot are possible when content is filled directly; chip() then gives the
    // first one.
    slot.content = {{"ChipA", Type::Chip}, {"Ice", Type::Modifier}, {"ChipB", Type::Chip}};
    ASSERT_NE(slot.chip(), nullptr);
    EXPECT_EQ(slot.chip()->name, "ChipA");
    EXPECT_EQ(slot.current()->name, "ChipA");

    // Both old chips go, not only the first, and the new one is appended behind the modifier. The
    // type passed in does not count: Unknown is overwritten with Chip, and likewise Chip with
    // Block for the Stone below.
    slot.SetChip({"Bomb", Type::Unknown});
    EXPECT_EQ(Names(slot.content), (std::vector<std::string>{"Ice", "Bomb"}));
    EXPECT_EQ(slot.chip()->type, Type::Chip);

    slot.SetBlock({"Stone", Type::Chip});
    EXPECT_EQ(slot.block()->name, "Stone");
    EXPECT_EQ(slot.block()->type, Type::Block);
    // A block takes precedence over a chip as the current content; without a block, as above, it
    // is the chip.
    EXPECT_EQ(slot.current()->name, "Stone");
    EXPECT_EQ(slot.chip()->name, "Bomb");

    EXPECT_TRUE(slot.HasContent("Ice"));
    EXPECT_FALSE(slot.HasContent("Lava"));
    // The result points into the slot's own content vector, so adding or removing contents can
    // invalidate it.
    EXPECT_EQ(slot.GetSlotContent("Ice"), &slot.content[0]);
    EXPECT_EQ(slot.GetSlotContent("Lava"), nullptr);
}

// Cloning also normalises: contents that are neither chip nor block come first in their old order,
// then one chip, then one block. In the third case the Unknown entry counts as one of the others
// and the second chip, ChipB, is lost.
TEST(SlotSettingsTest, CloneOrdersOthersThenChipThenBlockAndIsIndependent) {
    const struct {
        std::vector<SlotContent> source;
        std::vector<std::string> cloned;
    } cases[] = {
        {{{"Chip", Type::Chip}, {"Ice", Type::Modifier}, {"Stone", Type::Block}}, {"Ice", "Chip", "Stone"}},
        {{{"Stone", Type::Block}, {"Chip", Type::Chip}}, {"Chip", "Stone"}},
        {{{"ChipA", Type::Chip}, {"Ice", Type::Modifier}, {"ChipB", Type::Chip}, {"Odd", Type::Unknown}},
         {"Ice", "Odd", "ChipA"}},
        {{{"Ice", Type::Modifier}, {"Lock", Type::Modifier}}, {"Ice", "Lock"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SlotSettings source({4, 5});
        source.content = c.source;
        const SlotSettings clone = source.Clone();
        EXPECT_EQ(Names(clone.content), c.cloned);
        EXPECT_EQ(clone.position, source.position);
        // The reordering happens in the clone only; the source keeps its order and its duplicates.
        EXPECT_EQ(source.content, c.source);
    }

    SlotSettings source;
    source.content = {{"Chip", Type::Chip}, {"Ice", Type::Modifier}};
    source.content[0].Parameter("color").SetInt(2);
    SlotSettings clone = source.Clone();
    clone.chip()->Parameter("color").SetInt(5);
    // Index 0 of the clone is Ice and not Chip because of the reordering, so this renames the
    // modifier.
    clone.content[0].name = "Renamed";
    clone.content.emplace_back("Extra", Type::Modifier);
    EXPECT_EQ(source.chip()->Parameter("color").Int(), 2);
    EXPECT_EQ(Names(source.content), (std::vector<std::string>{"Chip", "Ice"}));
}

TEST(SlotSettingsTest, XmlFormReadsOnlyContentChildren) {
    SlotSettings slot({0, 3});
    slot.content = {{"SimpleChip", Type::Chip}, {"Ice", Type::Modifier}};
    slot.content[0].Parameter("color").SetInt(1);
    pugi::xml_document document;
    pugi::xml_node element = slot.Serialize(document);
    EXPECT_EQ(LevelXml::ToText(document),
              "<slot position=\"(0, 3)\">\n"
              "  <c name=\"SimpleChip\" type=\"0\">\n"
              "    <p name=\"color\" value=\"1\" color=\"100\" />\n"
              "  </c>\n"
              "  <c name=\"Ice\" type=\"2\" />\n"
              "</slot>\n");
    // Both strangers are added after the text comparison. Reading a slot takes only its c children
    // and reading a content only its p children, so the result still equals the original. Either
    // element would fail to load as a content for lack of a type if it were taken.
    element.append_child("note").append_attribute("name") = "ignored";
    element.first_child().append_child("q").append_attribute("name") = "ignored";
    EXPECT_EQ(SlotSettings::Deserialize(element), slot);
}

TEST(SlotContentTest, IndexerCreatesAndHasParameterDoesNot) {
    SlotContent c("Dynamite", Type::Chip);
    // Asking whether a parameter exists must not create it, unlike the Parameter call below, which
    // appends on first use.
    EXPECT_FALSE(c.HasParameter("layer"));
    EXPECT_TRUE(c.parameters.empty());
    c.Parameter("layer").SetInt(3);
    EXPECT_TRUE(c.HasParameter("layer"));
    EXPECT_EQ(c.Parameter("layer").Int(), 3);
    EXPECT_EQ(c.parameters.size(), 1u);
}

// Here the whole message is compared, without a file prefix, since these records are parsed
// outside a level. Items are counted from 1, and in the row with two p elements the empty first
// one is valid, so the error names item 2. The single content of a big object is reported under
// its parent without an item number.
TEST(RecordErrors, RequiredPartsAreNamed) {
    const struct {
        const char* xml;
        int which;  // 0 slot, 1 content, 2 big object, 3 slot extension
        const char* message;
    } cases[] = {
        {R"~(<slot/>)~", 0, R"~(attribute "position" of <slot> is missing)~"},
        {R"~(<slot position="(0, 0)"><c type="0"/></slot>)~", 0, R"~(item 1 of <slot>: attribute "name" of <c> is missing)~"},
        {R"~(<c name="A"/>)~", 1, R"~(attribute "type" of <c> is missing)~"},
        {R"~(<c name="A" type="chip"/>)~", 1, R"~(attribute "type" of <c>: "chip" is not an integer)~"},
        {R"~(<c name="A" type="0"><p/><p value="x"/></c>)~", 1,
         R"~(item 2 of <c>: attribute "value" of <p>: "x" is not a number)~"},
        {R"~(<bigObject position="(1, 1)"/>)~", 2, R"~(element <c> of <bigObject> is missing)~"},
        {R"~(<bigObject><c name="Shell" type="1"/></bigObject>)~", 2, R"~(attribute "position" of <bigObject> is missing)~"},
        {R"~(<bigObject position="(1, 1)"><c name="Shell"/></bigObject>)~", 2,
         R"~(<bigObject>: attribute "type" of <c> is missing)~"},
        {R"~(<slot/>)~", 3, R"~(attribute "coord" of <slot> is missing)~"},
    };
    for (const auto& c : cases) {
        pugi::xml_document document;
        const pugi::xml_node element = ParseElement(document, c.xml);
        try {
            // Picks the record type whose reader is tested, because the same slot element is read
            // differently by a level slot, which needs a position, and an extension slot, which
            // needs a coord.
            switch (c.which) {
                case 0: SlotSettings::Deserialize(element); break;
                case 1: SlotContent::Deserialize(element); break;
                case 2: BigObjectSettings::Deserialize(element); break;
                default: SlotExtension::Deserialize(element); break;
            }
            ADD_FAILURE() << "accepted " << c.xml;
        } catch (const LevelFormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.xml;
        }
    }
}

TEST(BigObjectSettingsTest, RoundTripsAndClonesItsContent) {
    BigObjectSettings big({"Shell", Type::Block}, {2, 3});
    big.content.Parameter("layer").SetInt(2);
    pugi::xml_document document;
    big.Serialize(document);
    EXPECT_EQ(LevelXml::ToText(document),
              "<bigObject position=\"(2, 3)\">\n"
              "  <c name=\"Shell\" type=\"1\">\n"
              "    <p name=\"layer\" value=\"2\" color=\"100\" />\n"
              "  </c>\n"
              "</bigObject>\n");
    EXPECT_EQ(BigObjectSettings::Deserialize(document.document_element()), big);
    // The clone owns its content down to the parameters: setting 9 in it leaves the 2 of the
    // original.
    BigObjectSettings clone = big.Clone();
    clone.content.Parameter("layer").SetInt(9);
    EXPECT_EQ(big.content.Parameter("layer").Int(), 2);
}

using GoalInfoTest = LevelContentTest;

TEST_F(GoalInfoTest, ResolvesItsPrototypeAndClonesShareParameters) {
    pugi::xml_document document;
    LevelGoalInfo goal = LevelGoalInfo::Deserialize(ParseElement(
        document, R"~(<goal type="CollectGoal"><param name="count" value="40" color="100"/><other name="x"/></goal>)~"));
    EXPECT_EQ(goal.prototype.get(), Goal("CollectGoal"));
    // Only param children are taken, so the child named other is skipped. This is stricter than
    // the level's own groups, which accept items under any element name.
    ASSERT_EQ(goal.parameters->size(), 1u);
    EXPECT_EQ(goal.Parameter("count").Int(), 40);

    LevelGoalInfo clone = goal.Clone();
    EXPECT_EQ(clone.parameters.get(), goal.parameters.get());
    // Unlike slot contents, the clone uses the very same parameter list, so the 12 set here
    // replaces the 40 in the original too.
    clone.Parameter("count").SetInt(12);
    EXPECT_EQ(goal.Parameter("count").Int(), 12);

    // An unknown name, a name that belongs to a rule and an empty name are all read as no
    // prototype and written back as an empty type. Only a missing attribute, checked after the
    // loop, is an error.
    for (const char* xml : {R"~(<goal type="Nowhere"/>)~", R"~(<goal type="SwapRule"/>)~", R"~(<goal type=""/>)~"}) {
        pugi::xml_document d;
        const LevelGoalInfo unknown = LevelGoalInfo::Deserialize(ParseElement(d, xml));
        EXPECT_FALSE(unknown.prototype) << xml;
        pugi::xml_document out;
        EXPECT_STREQ(unknown.Serialize(out).attribute("type").value(), "");
    }
    pugi::xml_document d;
    EXPECT_THROW(LevelGoalInfo::Deserialize(ParseElement(d, "<goal/>")), LevelFormatError);
}

// Fills the list directly instead of going through GetSlot or SetSlot, which allows the same cell
// to be entered more than once.
LevelExtensionInfo InfoWithCells(std::initializer_list<std::pair<int2, float>> cells) {
    LevelExtensionInfo info;
    for (const auto& [cell, value] : cells) {
        SlotExtension slot(cell);
        slot.Parameter("v").Float = value;
        info.slotParameters.push_back(slot);
    }
    return info;
}

TEST(LevelExtensionInfoTest, FirstLookupKeepsTheFirstEntryOfEachCell) {
    LevelExtensionInfo info = InfoWithCells({{{1, 1}, 1}, {{2, 2}, 2}, {{1, 1}, 3}, {{3, 3}, 4}, {{2, 2}, 5}});
    // Repeated cells stay in the list until something looks a cell up, so the size is still five
    // at this point.
    EXPECT_EQ(info.slotParameters.size(), 5u);
    const SlotExtension* found = info.GetSlot({1, 1});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->FindParameterByName("v")->Float, 1.0f);
    std::vector<float> values;
    // After the lookup, iteration sees each cell once with its first value and in the old order:
    // of 1, 2, 3, 4, 5 the entries 3 and 5 are gone.
    for (const SlotExtension& slot : info) values.push_back(slot.FindParameterByName("v")->Float);
    EXPECT_EQ(values, (std::vector<float>{1, 2, 4}));
    EXPECT_EQ(info.GetSlot({2, 2})->FindParameterByName("v")->Float, 2.0f);
}

TEST(LevelExtensionInfoTest, MissingCellIsAbsentOrCreatedOnRequest) {
    LevelExtensionInfo info = InfoWithCells({{{0, 0}, 1}});
    // A plain lookup of a missing cell gives null and leaves the list as it was; creation needs
    // the second argument.
    EXPECT_EQ(info.GetSlot({5, 5}), nullptr);
    EXPECT_EQ(info.slotParameters.size(), 1u);
    SlotExtension* created = info.GetSlot({5, 5}, true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->coord, int2(5, 5));
    EXPECT_TRUE(created->parameters.empty());
    created->Parameter("h").SetBool(true);
    EXPECT_EQ(info.slotParameters.size(), 2u);
    EXPECT_TRUE(info.GetSlot({5, 5})->Parameter("h").Bool());
    // Asking for creation again finds the existing entry. The pointer leads into slotParameters
    // itself, so it should not be kept across changes to that list.
    EXPECT_EQ(info.GetSlot({5, 5}, true), &info.slotParameters[1]);
}

TEST(LevelExtensionInfoTest, AssignmentRemovesReplacesAppendsOrIgnores) {
    LevelExtensionInfo info = InfoWithCells({{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 3}});
    info.SetSlot({1, 0}, std::nullopt);
    EXPECT_EQ(info.GetSlot({1, 0}), nullptr);
    ASSERT_NE(info.GetSlot({2, 0}), nullptr);
    // Removing the middle entry moves (2, 0) from position 2 to 1. The lookup has to follow that
    // shift and still find the value 3.
    EXPECT_EQ(info.GetSlot({2, 0})->Parameter("v").Float, 3.0f);

    SlotExtension other({7, 7});
    info.SetSlot({0, 0}, other);  // a value for another cell is ignored
    EXPECT_EQ(info.GetSlot({0, 0})->Parameter("v").Float, 1.0f);
    EXPECT_EQ(info.GetSlot({7, 7}), nullptr);

    SlotExtension replacement({0, 0});
    replacement.Parameter("v").Float = 9;
    info.SetSlot({0, 0}, replacement);
    EXPECT_EQ(info.GetSlot({0, 0})->Parameter("v").Float, 9.0f);
    info.SetSlot({7, 7}, other);
    EXPECT_NE(info.GetSlot({7, 7}), nullptr);
    // Counting along: three cells, one removed, one replaced in place, one appended, which makes
    // three again. Removing a cell that is not there, as done next, changes nothing.
    EXPECT_EQ(info.slotParameters.size(), 3u);
    info.SetSlot({8, 8}, std::nullopt);
    EXPECT_EQ(info.slotParameters.size(), 3u);
}

TEST(LevelExtensionInfoTest, ConditionsClearAndRefresh) {
    LevelExtensionInfo info = InfoWithCells({{{0, 0}, 0}, {{1, 0}, 1}, {{0, 0}, 1}, {{2, 0}, 1}});
    const auto isOne = [](const SlotExtension& s) { return s.FindParameterByName("v")->Float == 1.0f; };
    ASSERT_NE(info.FindSlot(isOne), nullptr);
    // Both (1, 0) and (2, 0) hold 1; the earlier entry in the list is returned.
    EXPECT_EQ(info.FindSlot(isOne)->coord, int2(1, 0));  // the repeated (0, 0) was dropped first
    EXPECT_TRUE(info.ContainsSlot(isOne));
    EXPECT_FALSE(info.ContainsSlot([](const SlotExtension& s) { return s.coord.y == 4; }));

    // Appending to the list directly goes past the index. Code that does this must call Refresh
    // before the new cell can be found.
    info.slotParameters.emplace_back(int2{4, 4});
    EXPECT_EQ(info.GetSlot({4, 4}), nullptr);  // the index is stale until refreshed
    info.Refresh();
    EXPECT_NE(info.GetSlot({4, 4}), nullptr);

    info.ClearSlots();
    EXPECT_TRUE(info.slotParameters.empty());
    // Clearing has to empty the index along with the list, otherwise this lookup would refer to an
    // entry that no longer exists.
    EXPECT_EQ(info.GetSlot({1, 0}), nullptr);
    EXPECT_FALSE(info.ContainsSlot([](const SlotExtension&) { return true; }));
}

using ExtensionXmlTest = LevelContentTest;

// Slots are written before level parameters, although nothing in the info itself fixes that order.
// The comparison at the end also requires that an info which has been searched equals one that was
// only just read.
TEST_F(ExtensionXmlTest, WritesTypeSlotsThenLevelParametersAndReadsThemBack) {
    LevelExtensionInfo info(Extension("Walls"));
    info.GetSlot({1, 2}, true)->Parameter("v").SetBool(true);
    info.LevelParameterByName("actions").Text = "<actions/>";
    pugi::xml_document document;
    info.Serialize(document);
    EXPECT_EQ(LevelXml::ToText(document),
              "<exten type=\"Walls\">\n"
              "  <slot coord=\"(1, 2)\">\n"
              "    <param name=\"v\" value=\"1\" color=\"100\" />\n"
              "  </slot>\n"
              "  <level name=\"actions\" value=\"0\" color=\"100\">&lt;actions/&gt;</level>\n"
              "</exten>\n");
    // The result is optional, because an element without a type yields no extension at all.
    const auto reread = LevelExtensionInfo::Deserialize(document.document_element());
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(*reread, info);
}

// Two cases that are easy to confuse: without a type attribute the reader returns nothing, while
// an unknown type returns an info whose prototype is absent.
TEST_F(ExtensionXmlTest, NoTypeYieldsNothingAndAnUnknownTypeIsAbsentAndWrittenEmpty) {
    pugi::xml_document none;
    EXPECT_FALSE(LevelExtensionInfo::Deserialize(ParseElement(none, R"~(<exten><slot coord="(0, 0)"/></exten>)~")));

    pugi::xml_document unknown;
    const auto info =
        LevelExtensionInfo::Deserialize(ParseElement(unknown, R"~(<exten type="Rivers"><slot coord="(0, 0)"/></exten>)~"));
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->prototype);
    // The cell is kept in memory, yet writing the info gives an element with no attributes and no
    // children. Loading and saving a level with an unknown extension therefore drops its cells.
    EXPECT_EQ(info->slotParameters.size(), 1u);
    pugi::xml_document out;
    const pugi::xml_node written = info->Serialize(out);
    EXPECT_FALSE(written.first_attribute());
    EXPECT_FALSE(written.first_child());
}

TEST_F(ExtensionXmlTest, LiveExtensionSavesAndRestoresItsInfoBody) {
    auto* wall = scene.CreateNode("Wall")->AddPart<LevelTestWall>();
    wall->info.GetSlot({3, 0}, true)->Parameter("h").SetBool(true);
    wall->info.LevelParameterByName("mode").SetInt(2);
    pugi::xml_document document;
    // A live extension writes its body into an element the caller supplies, here one named Walls,
    // and reads it back into an info that already has its prototype.
    wall->Serialize(document.append_child("Walls"));
    LevelExtensionInfo restored(Extension("Walls"));
    wall->Deserialize(document.document_element(), restored);
    // The lists are compared before GetSlot is called on the restored info, since a lookup can
    // alter the list.
    EXPECT_EQ(restored.slotParameters, wall->info.slotParameters);
    EXPECT_EQ(restored.levelParameters, wall->info.levelParameters);
    EXPECT_NE(restored.GetSlot({3, 0}), nullptr);
}

TEST(LevelExtensionInfoTest, CloneIsIndependentAndRebuildsItsIndex) {
    LevelExtensionInfo info = InfoWithCells({{{0, 0}, 1}, {{0, 0}, 2}});
    LevelExtensionInfo clone = info.Clone();
    // This lookup removes the repeated cell from the clone only. The source has not been searched,
    // so it keeps both entries and the value 1, while the clone ends with one entry.
    clone.GetSlot({0, 0})->Parameter("v").Float = 7;
    clone.LevelParameterByName("x");
    EXPECT_EQ(info.slotParameters.size(), 2u);
    EXPECT_EQ(info.slotParameters[0].Parameter("v").Float, 1.0f);
    EXPECT_TRUE(info.levelParameters.empty());
    EXPECT_EQ(clone.slotParameters.size(), 1u);
}

}  // namespace
}  // namespace cascade
