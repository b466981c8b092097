/*
 * Checks LevelDesign through its XML text. One sample level is parsed, compared field by field and
 * written back, then altered by string replacement to reach absent prototypes, renamed elements
 * and malformed input. Parsed prototypes are compared with what the fixture helpers Rule, Bonus,
 * Goal and Extension return for the same names. Further tests build designs in memory to cover
 * default values, the derived areas and which parts of a clone are shared with its source. The
 * last test needs no fixture and bounds how deeply elements may nest.
 */
#include "level/level_design.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/level_test_support.h"

namespace cascade {
namespace {

// The name passed along with the text. It shows up as the prefix of error messages, while
// strFileName of the loaded design stays empty.
constexpr const char* kFile = "Levels/level_7.xml";

// This text is already in the exact form the writer produces, so attribute order, two-space
// indents, the blank before "/>" and the final newline all matter. The other tests cut or replace
// exact substrings of it, so a change here must be carried over to their search strings. Slot (1,
// 0) holds chip, modifier, block in that order, which differs from the order a clone puts them in.
constexpr const char* kDesign = R"~(<Level type="SwapRule" bonus="MovesBonus" number="3" deep="0" deepHeight="12" color="5" r_colors="0" size="(8, 9)" star1="1000" star2="2000" star3="3000" moves="25" path="maps/a" physic="Realistic" mask="0,2,4">
  <parameters>
    <param name="seed" value="7" color="100" />
  </parameters>
  <goals>
    <goal type="CollectGoal">
      <param name="count" value="40" color="100" />
    </goal>
  </goals>
  <extensions>
    <exten type="Walls">
      <slot coord="(1, 2)">
        <param name="v" value="1" color="100" />
      </slot>
      <level name="actions" value="0" color="100">&lt;actions/&gt;</level>
    </exten>
  </extensions>
  <slots>
    <slot position="(0, 0)">
      <c name="SimpleChip" type="0">
        <p name="color" value="0" color="100" />
      </c>
    </slot>
    <slot position="(1, 0)">
      <c name="SimpleChip" type="0" />
      <c name="Ice" type="2">
        <p name="layer" value="2.5" coord="(0, -1)" color="3" />
      </c>
      <c name="Stone" type="1" />
    </slot>
  </slots>
  <bigObjects>
    <bigObject position="(2, 3)">
      <c name="Shell" type="1" />
    </bigObject>
  </bigObjects>
</Level>
)~";

using LevelDesignTest = LevelContentTest;

TEST_F(LevelDesignTest, ReadsEveryField) {
    const LevelDesign d = LevelDesign::LoadFromText(kDesign, kFile);
    EXPECT_EQ(d.type.get(), Rule("SwapRule"));
    EXPECT_EQ(d.bonus.get(), Bonus("MovesBonus"));
    EXPECT_EQ(d.number, 3);
    EXPECT_FALSE(d.deep);
    EXPECT_EQ(d.deepHeight, 12);
    EXPECT_EQ(d.colorCount, 5);
    EXPECT_FALSE(d.randomizeColors);
    EXPECT_EQ(d.fieldSize, int2(8, 9));
    EXPECT_EQ(d.firstStarScore, 1000);
    EXPECT_EQ(d.secondStarScore, 2000);
    EXPECT_EQ(d.thirdStarScore, 3000);
    EXPECT_EQ(d.movesCount, 25);
    EXPECT_EQ(d.path, "maps/a");
    EXPECT_EQ(d.chipPhysic, "Realistic");
    // The mask is a list of colour numbers: "0,2,4" becomes Red, Blue, Purple, in the order
    // written.
    EXPECT_EQ(d.Mask(), (std::vector<ItemColor>{ItemColor::Red, ItemColor::Blue, ItemColor::Purple}));
    EXPECT_EQ(d.strFileName, "");

    ASSERT_EQ(d.Parameters().size(), 1u);
    EXPECT_EQ(d.Parameters()[0].name, "seed");
    EXPECT_EQ(d.Parameters()[0].Int(), 7);

    ASSERT_EQ(d.goals.size(), 1u);
    EXPECT_EQ(d.goals[0].prototype.get(), Goal("CollectGoal"));
    EXPECT_EQ(d.goals[0].FindParameterByName("count")->Int(), 40);

    ASSERT_EQ(d.extensions.size(), 1u);
    // A copy is needed because d is const, while looking up a cell may drop repeated entries and
    // LevelParameterByName may append a parameter.
    LevelExtensionInfo walls = d.extensions[0];
    EXPECT_EQ(walls.prototype.get(), Extension("Walls"));
    ASSERT_NE(walls.GetSlot({1, 2}), nullptr);
    // The file holds the number 1, and Bool is true for exactly that value.
    EXPECT_TRUE(walls.GetSlot({1, 2})->Parameter("v").Bool());
    // The file stores this text with its angle brackets escaped; reading must give back the plain
    // characters.
    EXPECT_EQ(walls.LevelParameterByName("actions").Text, "<actions/>");

    ASSERT_EQ(d.slots.size(), 2u);
    EXPECT_EQ(d.slots[1].position, int2(1, 0));
    ASSERT_EQ(d.slots[1].content.size(), 3u);
    const SlotContent& ice = d.slots[1].content[1];
    EXPECT_EQ(ice.name, "Ice");
    EXPECT_EQ(ice.type, SlotContent::Type::Modifier);
    const LevelParameter& layer = ice.parameters.at(0);
    EXPECT_EQ(layer.Float, 2.5f);
    // The stored float stays 2.5, and only the integer view rounds: a half goes to the even
    // neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(layer.Int(), 2);
    EXPECT_EQ(layer.Coordinate, int2(0, -1));
    EXPECT_EQ(layer.itemColor, ItemColor::Yellow);

    ASSERT_EQ(d.BigObjects().size(), 1u);
    EXPECT_EQ(d.BigObjects()[0].position, int2(2, 3));
    EXPECT_EQ(d.BigObjects()[0].content.name, "Shell");
}

// Compares whole texts, so a change in attribute order, number format, escaping or indentation
// fails here even if the result would still load.
TEST_F(LevelDesignTest, WritesTheFileFormExactly) {
    EXPECT_EQ(LevelDesign::LoadFromText(kDesign, kFile).ToXmlText(), kDesign);
}

TEST_F(LevelDesignTest, ReadWriteReadGivesTheSameDesign) {
    const LevelDesign first = LevelDesign::LoadFromText(kDesign, kFile);
    const LevelDesign second = LevelDesign::LoadFromText(first.ToXmlText(), kFile);
    EXPECT_TRUE(first == second);

    // Equality has to reach down to a single parameter value. Slots are copied by Clone, so
    // changing the colour from 0 to 4 here leaves second as it was.
    LevelDesign changed = second.Clone();
    changed.slots[0].content[0].Parameter("color").SetInt(4);
    EXPECT_FALSE(first == changed);
}

// Absent prototypes are written as empty names and empty groups as self-closed elements. The
// groups cannot simply be left out, since reading refuses a level without parameters, goals,
// extensions or slots. The last check proves that this output loads again to an equal design.
TEST_F(LevelDesignTest, DefaultDesignWritesItsDefaults) {
    LevelDesign d;
    EXPECT_EQ(d.ToXmlText(),
              "<Level type=\"\" bonus=\"\" number=\"0\" deep=\"0\" deepHeight=\"12\" color=\"4\" r_colors=\"1\" "
              "size=\"(5, 5)\" star1=\"100\" star2=\"200\" star3=\"300\" moves=\"30\" path=\"\" physic=\"\" mask=\"\">\n"
              "  <parameters />\n"
              "  <goals />\n"
              "  <extensions />\n"
              "  <slots />\n"
              "  <bigObjects />\n"
              "</Level>\n");
    EXPECT_TRUE(LevelDesign::LoadFromText(d.ToXmlText()) == d);
}

TEST_F(LevelDesignTest, OptionalPartsAndFlagTexts) {
    // The smallest level that still loads: r_colors, physic, mask and the bigObjects element are
    // left out. DEEP marks the place where each case puts its flag text, and path="" is the anchor
    // after which optional attributes are inserted.
    const std::string bare = R"~(<Level type="SwapRule" bonus="MovesBonus" number="1" deep="DEEP" deepHeight="20" color="4" size="(5, 6)" star1="1" star2="2" star3="3" moves=" +25 " path="">
  <parameters/><goals/><extensions/><slots/>
</Level>)~";
    const LevelDesign d = LevelDesign::LoadFromText(Replace(bare, "DEEP", "1"));
    EXPECT_TRUE(d.deep);
    EXPECT_TRUE(d.randomizeColors);  // no r_colors
    EXPECT_TRUE(d.BigObjects().empty());
    EXPECT_TRUE(d.Mask().empty());
    EXPECT_EQ(d.chipPhysic, "");
    // The attribute reads " +25 ", so surrounding blanks and one plus sign are accepted.
    EXPECT_EQ(d.movesCount, 25);

    // A flag is true only for the exact text "1". Everything else listed, even "true", " 1" and
    // the empty text, reads as false without an error.
    const struct {
        const char* text;
        bool value;
    } flags[] = {{"1", true}, {"0", false}, {"true", false}, {"True", false}, {"", false}, {" 1", false}, {"2", false}};
    for (const auto& f : flags) {
        // The same text is tried in both flags. For r_colors this separates absent from
        // unrecognised: a missing attribute gives true, but one that is present with "2" gives
        // false and does not fall back to the default.
        const std::string withFlags = Replace(Replace(bare, "DEEP", f.text), "path=\"\"",
                                              std::string("path=\"\" r_colors=\"") + f.text + "\"");
        const LevelDesign read = LevelDesign::LoadFromText(withFlags);
        EXPECT_EQ(read.deep, f.value) << f.text;
        EXPECT_EQ(read.randomizeColors, f.value) << f.text;
    }

    // Blanks around the pieces are dropped, an empty attribute gives an empty list like a missing
    // one, and 100 is the number of ItemColor::Unknown.
    const struct {
        const char* text;
        std::vector<ItemColor> colors;
    } masks[] = {{" 1 , 3 , 5 ", {ItemColor::Green, ItemColor::Yellow, ItemColor::Orange}},
                 {"", {}},
                 {"100", {ItemColor::Unknown}}};
    for (const auto& m : masks) {
        const LevelDesign read =
            LevelDesign::LoadFromText(Replace(bare, "path=\"\"", std::string("path=\"\" mask=\"") + m.text + "\""));
        EXPECT_EQ(read.Mask(), m.colors) << m.text;
    }
}

// Children of a group are recognised by their position inside it and not by their element name, so
// the renamed text must load to the same design as the sample.
TEST_F(LevelDesignTest, GroupItemsAreTakenWhateverTheirName) {
    std::string text = Replace(kDesign, "<param name=\"seed\"", "<anything name=\"seed\"");
    // The search texts "<goal type" and "</goal>" do not match the enclosing goals element, so
    // only the item is renamed.
    text = Replace(Replace(text, "<goal type", "<g type"), "</goal>", "</g>");
    text = Replace(text, "<slot position=\"(1, 0)\">", "<cell position=\"(1, 0)\">");
    // Including the closing tag of the group in the search picks the end of the last slot; the
    // other closing slot tags are followed by something else.
    text = Replace(text, "</slot>\n  </slots>", "</cell>\n  </slots>");
    const LevelDesign d = LevelDesign::LoadFromText(text, kFile);
    EXPECT_TRUE(d == LevelDesign::LoadFromText(kDesign, kFile));
}

TEST_F(LevelDesignTest, UnknownPrototypesReadAsAbsentAndWriteBackEmpty) {
    std::string text = Replace(kDesign, "type=\"SwapRule\"", "type=\"NoSuchRule\"");
    // SwapRule does exist, but as a rule. A lookup must therefore respect the kind of prototype
    // and not only its name.
    text = Replace(text, "bonus=\"MovesBonus\"", "bonus=\"SwapRule\"");  // a prototype of another kind
    text = Replace(text, "goal type=\"CollectGoal\"", "goal type=\"Ghost\"");
    text = Replace(text, "exten type=\"Walls\"", "exten type=\"Rivers\"");
    const LevelDesign d = LevelDesign::LoadFromText(text, kFile);
    EXPECT_FALSE(d.type);
    EXPECT_FALSE(d.bonus);
    ASSERT_EQ(d.goals.size(), 1u);
    EXPECT_FALSE(d.goals[0].prototype);
    ASSERT_EQ(d.extensions.size(), 1u);
    EXPECT_FALSE(d.extensions[0].prototype);

    // Goals and extensions differ here. A goal without a prototype keeps its element, an empty
    // type and its parameters, whereas an extension shrinks to a bare element, losing its slots
    // and level parameters.
    const std::string written = d.ToXmlText();
    EXPECT_NE(written.find("<Level type=\"\" bonus=\"\""), std::string::npos);
    EXPECT_NE(written.find("<goal type=\"\">"), std::string::npos);
    EXPECT_NE(written.find("<exten />"), std::string::npos);
    // An extension written without a type is not read back at all.
    EXPECT_TRUE(LevelDesign::LoadFromText(written).extensions.empty());
}

TEST_F(LevelDesignTest, MalformedFilesNameWhatIsWrong) {
    const std::string prefix = "level file Levels/level_7.xml: ";
    // Each row replaces one text of the sample and gives a part of the expected message. Messages
    // lead from the outer group to the faulty attribute and count items from 1: the bad type of
    // Ice is reported under item 2 of slots, item 2 of slot.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {" moves=\"25\"", "", R"~(attribute "moves" of <Level> is missing)~"},
        {" type=\"SwapRule\"", "", R"~(attribute "type" of <Level> is missing)~"},
        {" bonus=\"MovesBonus\"", "", R"~(attribute "bonus" of <Level> is missing)~"},
        {" deep=\"0\"", "", R"~(attribute "deep" of <Level> is missing)~"},
        {" color=\"5\"", "", R"~(attribute "color" of <Level> is missing)~"},
        {" path=\"maps/a\"", "", R"~(attribute "path" of <Level> is missing)~"},
        {" size=\"(8, 9)\"", "", R"~(attribute "size" of <Level> is missing)~"},
        {"star2=\"2000\"", "star2=\"abc\"", R"~(attribute "star2" of <Level>: "abc" is not an integer)~"},
        {"number=\"3\"", "number=\"3.0\"", R"~(attribute "number" of <Level>: "3.0" is not an integer)~"},
        {"deepHeight=\"12\"", "deepHeight=\"99999999999\"",
         R"~(attribute "deepHeight" of <Level>: "99999999999" is not an integer)~"},
        {"size=\"(8, 9)\"", "size=\"8x9\"",
         R"~(attribute "size" of <Level>: Can't to parse "8x9" to int2 format. It must have next format: (int,int))~"},
        {"mask=\"0,2,4\"", "mask=\"0,x,4\"", R"~(attribute "mask" of <Level>: "x" is not an integer)~"},
        {"parameters>", "params>", R"~(element <parameters> of <Level> is missing)~"},
        {"goals>", "goalz>", R"~(element <goals> of <Level> is missing)~"},
        {"extensions>", "extenz>", R"~(element <extensions> of <Level> is missing)~"},
        {"slots>", "slotz>", R"~(element <slots> of <Level> is missing)~"},
        {"<param name=\"seed\" value=\"7\"", "<param name=\"seed\" value=\"seven\"",
         R"~(item 1 of <parameters>: attribute "value" of <param>: "seven" is not a number)~"},
        {"<goal type=\"CollectGoal\">", "<goal>", R"~(item 1 of <goals>: attribute "type" of <goal> is missing)~"},
        {"<slot coord=\"(1, 2)\">", "<slot coord=\"1 2\">",
         R"~(item 1 of <extensions>: item 1 of <exten>: attribute "coord" of <slot>: Can't to parse "1 2" to int2 format. It must have next format: (int,int))~"},
        {"<slot position=\"(1, 0)\">", "<slot>", R"~(item 2 of <slots>: attribute "position" of <slot> is missing)~"},
        {"<c name=\"Ice\" type=\"2\">", "<c name=\"Ice\" type=\"ice\">",
         R"~(item 2 of <slots>: item 2 of <slot>: attribute "type" of <c>: "ice" is not an integer)~"},
        {"color=\"3\"", "color=\"yellow\"",
         R"~(item 2 of <slots>: item 2 of <slot>: item 1 of <c>: attribute "color" of <p>: "yellow" is not an integer)~"},
        {"<bigObject position=\"(2, 3)\">", "<bigObject>",
         R"~(item 1 of <bigObjects>: attribute "position" of <bigObject> is missing)~"},
        {"<c name=\"Shell\" type=\"1\" />", "", R"~(item 1 of <bigObjects>: element <c> of <bigObject> is missing)~"},
        {"</Level>", "", "not well-formed XML"},
    };
    for (const auto& c : cases) {
        // Every occurrence is replaced, so a row such as "goals>" renames the opening and closing
        // tags together. The XML stays well-formed and the failure is about the missing element,
        // not the syntax.
        const std::string text = ReplaceAll(kDesign, c.from, c.to);
        try {
            LevelDesign::LoadFromText(text, kFile);
            ADD_FAILURE() << "accepted the change of " << c.from;
        } catch (const LevelFormatError& e) {
            const std::string message = e.what();
            // rfind with start 0 can match only at the very beginning, so this demands that the
            // message starts with the file prefix.
            EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST_F(LevelDesignTest, DerivedSizeAndAreas) {
    LevelDesign d;
    d.SetWidth(7);
    d.SetHeight(6);
    EXPECT_EQ(d.fieldSize, int2(7, 6));
    EXPECT_EQ(d.width(), 7);
    EXPECT_EQ(d.height(), 6);
    // The deep height is set while deep is still false, and area() must ignore it until the flag
    // is set. After that area() grows from 7 by 6 to 7 by 30, while activeArea() stays at the
    // field size.
    d.deepHeight = 30;
    EXPECT_EQ(d.activeArea(), area(int2(0, 0), int2(7, 6)));
    EXPECT_EQ(d.area(), area(int2(0, 0), int2(7, 6)));
    d.deep = true;
    EXPECT_EQ(d.activeArea(), area(int2(0, 0), int2(7, 6)));
    EXPECT_EQ(d.area(), area(int2(0, 0), int2(7, 30)));
    EXPECT_EQ(LevelDesign::minSize, 4);
    EXPECT_EQ(LevelDesign::maxSize, 12);
    EXPECT_EQ(LevelDesign::maxDeepHeight, 50);
}

TEST_F(LevelDesignTest, ParameterIndexerCreatesOnce) {
    LevelDesign d;
    d.Parameter("speed").Float = 1.5f;
    // A second lookup of the same name must neither append another entry nor reset the 1.5 stored
    // before.
    d.Parameter("speed");
    ASSERT_EQ(d.Parameters().size(), 1u);
    EXPECT_EQ(d.Parameters()[0].Float, 1.5f);
}

// Clone is only partly deep. The level's parameters, mask and big objects, and the parameter list
// inside each goal, remain the same objects in both designs; slots, extensions and the vector of
// goals are separate.
TEST_F(LevelDesignTest, CloneSharesListsButCopiesSlotsGoalsAndExtensions) {
    const LevelDesign source = LevelDesign::LoadFromText(kDesign, kFile);
    const std::string before = source.ToXmlText();
    LevelDesign clone = source.Clone();
    EXPECT_TRUE(clone.type == source.type);
    EXPECT_EQ(clone.number, source.number);
    EXPECT_EQ(clone.parameters.get(), source.parameters.get());
    EXPECT_EQ(clone.mask.get(), source.mask.get());
    EXPECT_EQ(clone.bigObjects.get(), source.bigObjects.get());
    EXPECT_EQ(clone.goals[0].parameters.get(), source.goals[0].parameters.get());

    // The cloned slot is reordered: modifier, chip, block.
    std::vector<std::string> names;
    for (const SlotContent& c : clone.slots[1].content) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ice", "SimpleChip", "Stone"}));

    // These edits touch only copied parts: slot contents, an extension's cells and level
    // parameters, the length of the goal list and a plain number. The source must still write the
    // same text as before.
    clone.slots[0].content[0].Parameter("color").SetInt(3);
    clone.slots.emplace_back(int2{6, 6});
    clone.extensions[0].GetSlot({1, 2})->Parameter("v").SetBool(false);
    clone.extensions[0].LevelParameterByName("extra");
    clone.goals.emplace_back();
    clone.movesCount = 5;
    EXPECT_EQ(source.ToXmlText(), before);

    // Shared lists are one list.
    clone.Parameter("added");
    clone.goals[0].Parameter("count").SetInt(1);
    EXPECT_TRUE(source.parameters->back().name == "added");
    EXPECT_EQ(source.goals[0].FindParameterByName("count")->Int(), 1);
}

}  // namespace
}  // namespace cascade

namespace cascade {
namespace {

// The readers walk elements recursively: a level file nested far deeper than any real one is refused
// with its file and line, and one nested a little less still reads its parameter text.
TEST(LevelDesignDepth, DeepNestingIsRefusedNotOverflowed) {
    // Builds an extra parameter in front of "seed" whose text "x" is wrapped in the given number
    // of nested elements. For 2 levels its body is <a><a>x</a></a>.
    auto nested = [](int levels) {
        std::string inner;
        for (int i = 0; i < levels; ++i) inner += "<a>";
        inner += "x";
        for (int i = 0; i < levels; ++i) inner += "</a>";
        return ReplaceAll(kDesign, "<param name=\"seed\" value=\"7\"", "<param name=\"deep\">\n" + inner + "</param>\n<param name=\"seed\" value=\"7\"");
    };
    try {
        LevelDesign::LoadFromText(nested(52000), kFile);
        ADD_FAILURE() << "accepted a file 52000 elements deep";
    } catch (const LevelFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("level file Levels/level_7.xml: line "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(": elements nested more than 256 deep"), std::string::npos) << e.what();
    }
    // With Level, parameters and param around them, 200 levels make 203 nested elements, still
    // below the limit of 256.
    const LevelDesign fine = LevelDesign::LoadFromText(nested(200), kFile);
    // The line break before the first nested element is not part of the text; only the "x" at the
    // bottom is.
    EXPECT_EQ(fine.Parameters().front().Text, "x");
}

}  // namespace
}  // namespace cascade
