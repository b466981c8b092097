/*
 * Checks the conversions between level file text and values, then the LevelParameter record and
 * lists built on them. The LevelXml functions are tested first on plain strings, for accepted
 * forms, refused forms and exact messages. The parameter tests then go through pugixml elements,
 * where the same messages gain the name of the attribute and element. Numbers are held as one
 * float, with Int and Bool as views of it.
 */
#include "level/level_parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace cascade {
namespace {

std::vector<std::string> AttributeNames(pugi::xml_node element) {
    std::vector<std::string> names;
    for (pugi::xml_attribute a : element.attributes()) names.emplace_back(a.name());
    return names;
}

// The returned node is only a handle into document, so the caller must keep the document alive
// while using it.
pugi::xml_node ParseElement(pugi::xml_document& document, const char* xml) {
    EXPECT_TRUE(document.load_string(xml));
    return document.document_element();
}

TEST(LevelXmlText, IntegersAcceptBlanksAndOneSign) {
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int literal.
    const struct {
        const char* text;
        int value;
    } good[] = {{"25", 25}, {" 25 ", 25}, {"\t-3\n", -3}, {"+7", 7}, {"0", 0}, {"-2147483648", -2147483647 - 1}};
    for (const auto& c : good) EXPECT_EQ(LevelXml::ParseInt(c.text), c.value) << c.text;

    // The whole text must be one number: "25.0" and "1e3" are refused although their values are
    // whole, and 2147483648 is one above the largest int.
    for (const char* bad : {"", " ", "abc", "2 5", "25.0", "+-3", "++3", "- 3", "0x10", "2147483648", "1e3"}) {
        try {
            LevelXml::ParseInt(bad);
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const LevelFormatError& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + std::string(bad) + "\" is not an integer");
        }
    }
}

TEST(LevelXmlText, FloatsAreWrittenShortestAndReadBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{1.0f, "1"}, {0.5f, "0.5"}, {2.25f, "2.25"}, {0.1f, "0.1"}, {-3.0f, "-3"}, {0.0f, "0"}, {40.0f, "40"}};
    for (const auto& c : cases) EXPECT_EQ(LevelXml::FormatFloat(c.value), c.text);

    // The written form may be short but must lose nothing: each value has to come back as the
    // identical float, including thirds, very large values and the smallest denormal.
    for (float v : {0.1f, 1.0f / 3.0f, 1e-7f, 3.4e38f, -123456.7f, 16777216.0f, 1e10f,
                    std::numeric_limits<float>::denorm_min()})
        EXPECT_EQ(LevelXml::ParseFloat(LevelXml::FormatFloat(v)), v) << LevelXml::FormatFloat(v);

    EXPECT_EQ(LevelXml::ParseFloat(" +2.5 "), 2.5f);
    EXPECT_EQ(LevelXml::ParseFloat(".5"), 0.5f);
    EXPECT_EQ(LevelXml::ParseFloat("1E+07"), 1e7f);
    // A comma is no decimal point, and leftover characters after a number make the text invalid.
    for (const char* bad : {"", "1,5", "1.2.3", "abc", "+-1"}) EXPECT_THROW(LevelXml::ParseFloat(bad), LevelFormatError) << bad;
}

TEST(LevelXmlText, ColorListsAreTrimmedPieces) {
    using V = std::vector<ItemColor>;
    EXPECT_EQ(LevelXml::ParseColorList(" 1 , 3 , 5 "), (V{ItemColor::Green, ItemColor::Yellow, ItemColor::Orange}));
    EXPECT_EQ(LevelXml::ParseColorList("0,2,100"), (V{ItemColor::Red, ItemColor::Blue, ItemColor::Unknown}));
    EXPECT_TRUE(LevelXml::ParseColorList("").empty());
    EXPECT_EQ(LevelXml::FormatColorList(V{ItemColor::Red, ItemColor::Blue, ItemColor::Purple}), "0,2,4");
    EXPECT_EQ(LevelXml::FormatColorList({}), "");
    // An empty piece is an error, also after a trailing comma. A single blank is refused as well,
    // since it counts as one piece that trims to nothing, while the empty text above means no
    // colours.
    for (const char* bad : {"1,,2", "1,2,", "red", " "}) EXPECT_THROW(LevelXml::ParseColorList(bad), LevelFormatError) << bad;
}

TEST(LevelXmlText, CellsUseTheInt2FormAndItsMessage) {
    EXPECT_EQ(LevelXml::FormatCell({3, -1}), "(3, -1)");
    const int2 cell = LevelXml::ParseCell("(9, 9)");
    EXPECT_EQ(cell.x, 9);
    EXPECT_EQ(cell.y, 9);
    try {
        LevelXml::ParseCell("9x9");
        ADD_FAILURE();
    } catch (const LevelFormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Can't to parse \"9x9\" to int2 format. It must have next format: (int,int)");
    }
}

TEST(LevelParameterViews, IntRoundsHalfToEvenAndBoolIsExactlyOne) {
    const struct {
        float value;
        int rounded;
        bool flag;
    } cases[] = {{2.5f, 2, false},  {3.5f, 4, false},  {-2.5f, -2, false}, {0.5f, 0, false}, {1.5f, 2, false},
                 {2.4f, 2, false},  {2.6f, 3, false},  {-0.6f, -1, false}, {1.0f, 1, true},  {0.999f, 1, false},
                 {2.0f, 2, false},  {0.0f, 0, false},  {1e20f, std::numeric_limits<int>::max(), false}};
    for (const auto& c : cases) {
        LevelParameter p;
        p.Float = c.value;
        EXPECT_EQ(p.Int(), c.rounded) << c.value;
        EXPECT_EQ(p.Bool(), c.flag) << c.value;
    }
    LevelParameter p;
    p.SetInt(-7);
    EXPECT_EQ(p.Float, -7.0f);
    p.SetBool(true);
    EXPECT_EQ(p.Float, 1.0f);
    p.SetBool(false);
    EXPECT_EQ(p.Float, 0.0f);
}

// An empty name and the coordinate (0, 0) are left out, but value and colour are always written,
// with 100 standing for Unknown.
TEST(LevelParameterXml, DefaultsWriteOnlyValueAndColor) {
    pugi::xml_document document;
    const pugi::xml_node element = LevelParameter().Serialize(document, "p");
    EXPECT_EQ(AttributeNames(element), (std::vector<std::string>{"value", "color"}));
    EXPECT_STREQ(element.attribute("value").value(), "0");
    EXPECT_STREQ(element.attribute("color").value(), "100");
    EXPECT_FALSE(element.first_child());
}

TEST(LevelParameterXml, FullParameterWritesInOrderAndReadsBack) {
    LevelParameter p("target");
    p.Float = 0.5f;
    p.Coordinate = {3, -1};
    p.itemColor = ItemColor::Blue;
    // Characters that are special in XML, so the text survives only if writing escapes them and
    // reading undoes it.
    p.Text = "a < b & \"c\"";
    pugi::xml_document document;
    const pugi::xml_node element = p.Serialize(document, "param");
    EXPECT_EQ(AttributeNames(element), (std::vector<std::string>{"name", "value", "coord", "color"}));
    EXPECT_STREQ(element.attribute("coord").value(), "(3, -1)");
    EXPECT_STREQ(element.attribute("color").value(), "2");
    EXPECT_EQ(std::string(element.text().get()), p.Text);

    // Parsing the written text into a second document makes the comparison cover escaping and
    // number formatting, not just the node tree.
    pugi::xml_document reread;
    ASSERT_TRUE(reread.load_string(LevelXml::ToText(document).c_str()));
    EXPECT_EQ(LevelParameter::Deserialize(reread.document_element()), p);
}

TEST(LevelParameterXml, ReadingKeepsDefaultsIgnoresOthersAndTakesTheWholeText) {
    pugi::xml_document document;
    const LevelParameter p =
        LevelParameter::Deserialize(ParseElement(document, R"~(<p extra="x">one<![CDATA[<two>]]><i>three</i></p>)~"));
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.Float, 0.0f);
    EXPECT_EQ(p.itemColor, ItemColor::Unknown);
    EXPECT_EQ(p.Coordinate, int2(0, 0));
    EXPECT_EQ(p.Text, "one<two>three");
}

TEST(LevelParameterXml, BadValuesNameTheAttribute) {
    const struct {
        const char* xml;
        const char* message;
    } cases[] = {
        {R"~(<p value="1.2.3"/>)~", R"~(attribute "value" of <p>: "1.2.3" is not a number)~"},
        {R"~(<p color="red"/>)~", R"~(attribute "color" of <p>: "red" is not an integer)~"},
        {R"~(<p coord="3,4"/>)~",
         R"~(attribute "coord" of <p>: Can't to parse "3,4" to int2 format. It must have next format: (int,int))~"},
    };
    for (const auto& c : cases) {
        pugi::xml_document document;
        try {
            LevelParameter::Deserialize(ParseElement(document, c.xml));
            ADD_FAILURE() << c.xml;
        } catch (const LevelFormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// FindOrAddParameter changes the list when the name is new, while ContainsParameter leaves it
// alone. The second lookup of "count" finds the 40 stored earlier, so the list ends with two
// entries.
TEST(LevelParameterList, IndexerAppendsOnceAndHasDoesNotCreate) {
    LevelParameterList list;
    EXPECT_FALSE(ContainsParameter(list, "count"));
    EXPECT_TRUE(list.empty());
    FindOrAddParameter(list, "count").SetInt(40);
    FindOrAddParameter(list, "other");
    EXPECT_EQ(FindOrAddParameter(list, "count").Int(), 40);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "count");
    EXPECT_TRUE(ContainsParameter(list, "other"));
}

}  // namespace
}  // namespace cascade
