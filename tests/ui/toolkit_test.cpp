// The interface toolkit on a small canvas of its own: layout by anchors and pivots at several window
// shapes, nine-slice corners, the size tag, presses routed to the topmost control, sliders, toggles
// and a scroll area's glide.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text_utils.h"

#include "platform/render/text_measure.h"
#include "platform/scene/node.h"
#include "support/world_fixture.h"
#include "ui/toolkit/canvas_input.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/rich_text.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_drawer.h"
#include "ui/toolkit/ui_image.h"
#include "ui/toolkit/ui_text.h"

namespace cascade::testing {
namespace {

const char* const kCanvas = R"x(<content>
  <prototype name="TestCanvas">
    <part class="UiCanvas" referenceResolution="1080,1920" fit="1"/>
    <node name="Bar">
      <part class="RectTransform" anchorMin="0,1" anchorMax="1,1" pivot="0.5,1" anchoredPosition="0,-10" sizeDelta="-40,200"/>
      <part class="UiImage" picture="ui_panel" type="1" border="40" raycastTarget="1"/>
      <node name="Back">
        <part class="RectTransform" anchorMin="0,0.5" anchorMax="0,0.5" pivot="0,0.5" anchoredPosition="20,0" sizeDelta="200,100"/>
        <part class="UiImage" picture="ui_button"/>
        <part class="UiButton"/>
      </node>
      <node name="Front">
        <part class="RectTransform" anchorMin="0,0.5" anchorMax="0,0.5" pivot="0,0.5" anchoredPosition="120,0" sizeDelta="200,100"/>
        <part class="UiImage" picture="ui_button"/>
        <part class="UiButton"/>
      </node>
    </node>
    <node name="Corner">
      <part class="RectTransform" anchorMin="1,0" anchorMax="1,0" pivot="1,0" anchoredPosition="-20,20" sizeDelta="100,50"/>
    </node>
    <node name="Centre">
      <part class="RectTransform" sizeDelta="300,300"/>
    </node>
    <node name="Slider">
      <part class="RectTransform" anchorMin="0.5,0" anchorMax="0.5,0" anchoredPosition="0,300" sizeDelta="400,40"/>
      <part class="UiImage" picture="ui_track" type="1" border="15"/>
      <part class="UiSlider" minValue="0" maxValue="10" value="2" fill="#Slider/Fill" handle="#Slider/Knob"/>
      <node name="Fill">
        <part class="RectTransform" anchorMin="0,0" anchorMax="0,1" pivot="0,0.5" sizeDelta="0,0"/>
        <part class="UiImage" picture="ui_track_fill" type="1" border="15"/>
      </node>
      <node name="Knob">
        <part class="RectTransform" sizeDelta="60,60"/>
        <part class="UiImage" picture="ui_knob"/>
      </node>
    </node>
    <node name="Toggle">
      <part class="RectTransform" anchorMin="0.5,0" anchorMax="0.5,0" anchoredPosition="0,400" sizeDelta="120,60"/>
      <part class="UiImage" picture="ui_pill" type="1" border="31"/>
      <part class="UiToggle" graphic="#Toggle/On" knob="#Toggle/Knob"/>
      <node name="On" active="0"><part class="RectTransform" sizeDelta="20,20"/></node>
      <node name="Knob"><part class="RectTransform" sizeDelta="60,60"/></node>
    </node>
    <node name="List">
      <part class="RectTransform" anchorMin="0.5,0.5" anchorMax="0.5,0.5" anchoredPosition="0,-400" sizeDelta="400,300"/>
      <part class="UiScrollArea" content="#List/Content"/>
      <node name="Content">
        <part class="RectTransform" anchorMin="0,1" anchorMax="1,1" pivot="0.5,1" sizeDelta="0,1000"/>
        <part class="UiImage" picture="white"/>
        <node name="Item">
          <part class="RectTransform" anchorMin="0.5,1" anchorMax="0.5,1" pivot="0.5,1" sizeDelta="300,100"/>
          <part class="UiButton"/>
        </node>
      </node>
    </node>
  </prototype>
</content>)x";

// Holds one canvas and one CanvasInput for a whole test, so a press begun in one Route call is
// still known to the next. Positions given to its helpers are in canvas units, with y growing
// upwards, and are turned into window pixels only when a pointer state is built.
class ToolkitTest : public WorldFixture {
protected:
    ToolkitTest() : WorldFixture(TestWorld(kCanvas)) {
        canvas = Content::GetItem("TestCanvas")->GetPart<UiCanvas>();
        // Boxes are read from the last layout, so one is made before any test asks for a rect. At
        // 540 by 960 pixels the scale is 0.5 and the canvas measures 1080 by 1920 units.
        LayOut({540.0f, 960.0f});
    }
    // Lays the canvas out for a window of the given pixel size; only the pixels of the view are
    // set, the rest keeps its defaults.
    void LayOut(Vector2 pixels) {
        render::CameraView view;
        view.pixels = pixels;
        canvas->LayOut(view);
    }
    // The path starts below the canvas node. Neither lookup is checked for null, so it must name
    // an existing node.
    RectTransform* Rt(const std::string& path) const {
        return canvas->node()->Find(path)->GetPart<RectTransform>();
    }
    // Gives the middle of a box in canvas units as of the last layout. For the node "Centre" on
    // the 1080 by 1920 canvas that is (540, 960).
    Vector2 Centre(const std::string& path) const {
        const Rect& r = Rt(path)->rect;
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // A press, drags and a release, each one frame, at canvas points.
    void Press(const std::vector<Vector2>& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            PointerState p;
            p.position = canvas->ToScreen(points[i]);
            p.began = i == 0;
            // With three points the states are began and pressed, pressed, then released. The last
            // point only releases, so a click takes two points at the same place; a single point
            // would begin and release in one state without ever being pressed.
            p.pressed = i + 1 < points.size();
            p.released = i + 1 == points.size();
            // The answers pile up over all calls in a test; clear took before comparing it with
            // the result of one gesture.
            took.push_back(input.Route(*canvas, p));
            Frames(1);
        }
    }

    UiCanvas* canvas = nullptr;
    CanvasInput input;
    std::vector<bool> took;
};

TEST_F(ToolkitTest, AnchorsAndPivotsPlaceBoxesAtEveryWindowShape) {
    struct Case {
        Vector2 pixels;
        // The smaller of the two window ratios wins, so the whole reference area stays visible.
        // For 1200 by 1600 these are 1200/1080 = 1.11 and 1600/1920 = 0.83; the second is taken,
        // and 1200 / 0.83 gives a canvas 1440 units wide.
        float scale;
        Vector2 canvasSize;
    };
    // A 9:16 phone, a taller phone (room above and below), a squarer window (room at the sides).
    for (const Case& c : {Case{{540, 960}, 0.5f, {1080, 1920}}, Case{{540, 1200}, 0.5f, {1080, 2400}},
                          Case{{1200, 1600}, 1600.0f / 1920.0f, {1440, 1920}}}) {
        SCOPED_TRACE(c.pixels.x);
        LayOut(c.pixels);
        const float w = c.canvasSize.x, h = c.canvasSize.y;
        EXPECT_FLOAT_EQ(canvas->scale(), c.scale);
        EXPECT_NEAR(canvas->size().x, w, 0.01f);
        EXPECT_NEAR(canvas->size().y, h, 0.01f);
        struct Box {
            const char* path;
            Rect expected;
        };
        // On the 1080 by 1920 canvas the Bar stretches between the side edges less 40 units and
        // hangs 10 below the top: x 20, y 1710, 1040 by 200. Front is placed in the Bar, not in
        // the canvas: 120 from its left edge and centred on its height, so x 140 and y 1710 + 50 =
        // 1760.
        for (const Box& b : {Box{"Bar", {20, h - 210, w - 40, 200}}, Box{"Corner", {w - 120, 20, 100, 50}},
                             Box{"Centre", {w / 2 - 150, h / 2 - 150, 300, 300}},
                             Box{"Bar/Front", {20 + 120, h - 210 + 50, 200, 100}}}) {
            SCOPED_TRACE(b.path);
            const RectTransform* rt = Rt(b.path);
            EXPECT_NEAR(rt->rect.x, b.expected.x, 0.01f);
            EXPECT_NEAR(rt->rect.y, b.expected.y, 0.01f);
            EXPECT_NEAR(rt->rect.width, b.expected.width, 0.01f);
            EXPECT_NEAR(rt->rect.height, b.expected.height, 0.01f);
            // Screen boxes are canvas boxes times the scale: Bar/Front at x 140 lands on pixel 70
            // when the scale is 0.5.
            EXPECT_NEAR(rt->screenRect.x, b.expected.x * c.scale, 0.01f);
            EXPECT_NEAR(rt->screenRect.height, b.expected.height * c.scale, 0.01f);
        }
    }
}

TEST(NineSlice, CornersKeepTheirSizeWhateverTheBox) {
    const Vector2 picture{96, 96};
    for (const Rect box : {Rect{0, 0, 200, 120}, Rect{10, 20, 900, 400}}) {
        UiDrawer::Slice slices[9];
        // The border is 40 pixels in the picture but 56 units in the box, so the two sizes must be
        // kept apart: the box uses 56, the picture part the fraction 40/96.
        ASSERT_EQ(UiDrawer::NineSlice(box, picture, 40, 56, slices), 9);
        // The corners come first in the array, before the edges and the middle; the checks below
        // depend on that order.
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(slices[i].box.width, 56.0f);
            EXPECT_FLOAT_EQ(slices[i].box.height, 56.0f);
            EXPECT_NEAR(slices[i].picture.width, 40.0f / 96.0f, 1e-6f);
        }
        // The pieces cover the box exactly.
        float area = 0.0f;
        // A gap would make the sum too small and an overlap too large. For the 200 by 120 box the
        // corners give 12544, the top and bottom edges 9856, the sides 896 and the middle 704,
        // together 24000.
        for (const auto& s : slices) area += s.box.width * s.box.height;
        EXPECT_NEAR(area, box.width * box.height, 0.5f);
        // Slice 2 is the corner at the far end of both axes, so its outer edges must meet those of
        // the box.
        EXPECT_FLOAT_EQ(slices[2].box.x + slices[2].box.width, box.x + box.width);
        EXPECT_FLOAT_EQ(slices[2].box.y + slices[2].box.height, box.y + box.height);
    }
    // A box smaller than two corners shares it out: corners never overlap.
    UiDrawer::Slice slices[9];
    // Two corners of 56 need 112 units. The width of 60 is too small, so each gets 30 and the
    // middle column is dropped; the height of 200 is enough, so corners stay 56 high. Two columns
    // by three rows make six pieces.
    const int n = UiDrawer::NineSlice({0, 0, 60, 200}, picture, 40, 56, slices);
    EXPECT_EQ(n, 6);  // no middle column
    EXPECT_FLOAT_EQ(slices[0].box.width, 30.0f);
    EXPECT_FLOAT_EQ(slices[0].box.height, 56.0f);
}

TEST(RichText, TheSizeTagAndBadTagsAsText) {
    struct Case {
        const char* text;
        std::vector<std::vector<RichRun>> lines;
    };
    // Scales are relative to the base size of 80 passed below: <size=40> gives 40/80 = 0.5, and a
    // percentage multiplies the size around it, so 50% inside 50% is 0.25. A tag that is
    // malformed, unknown or never closed stays in the text as written, together with its closing
    // tag, and does not split the run.
    const std::vector<Case> cases{
        {"Great\n<size=60%>+25</size>", {{{"Great", 1.0f}}, {{"+25", 0.6f}}}},
        {"a<size=40>b</size>c", {{{"a", 1.0f}, {"b", 0.5f}, {"c", 1.0f}}}},
        {"<size=50%>x<size=50%>y</size></size>", {{{"x", 0.5f}, {"y", 0.25f}}}},
        {"<size=abc>x</size>", {{{"<size=abc>x</size>", 1.0f}}}},
        {"<size=-5%>x</size>", {{{"<size=-5%>x</size>", 1.0f}}}},
        {"<size=60%>left open", {{{"<size=60%>left open", 1.0f}}}},
        {"stray</size>", {{{"stray</size>", 1.0f}}}},
        {"<b>bold</b> < 3", {{{"<b>bold</b> < 3", 1.0f}}}},
        {"<size=60%", {{{"<size=60%", 1.0f}}}},
        {"", {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<RichLine> lines = ParseRichText(c.text, 80.0f);
        // The counts are asserted before the loops, which index the expected lists by the parsed
        // ones.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].runs.size(), c.lines[i].size());
            for (std::size_t k = 0; k < lines[i].runs.size(); ++k) {
                EXPECT_EQ(lines[i].runs[k].text, c.lines[i][k].text);
                EXPECT_NEAR(lines[i].runs[k].scale, c.lines[i][k].scale, 1e-6f);
            }
        }
    }
}

TEST(UiTextFit, ALongTextShrinksIntoItsBoxAndNeverSpills) {
    const render::TextMeasure measure;
    // One UiText is arranged three times with different texts, so a size or overflow flag left
    // over from an earlier text would show.
    UiText text;
    text.fontSize = 60.0f;
    text.minSize = 20.0f;
    const Rect box{0, 0, 300, 80};
    text.text = "Punkte";
    text.Arrange(box, measure);
    EXPECT_FLOAT_EQ(text.fittedSize(), 60.0f);
    text.text = "Herzlichen Glückwunsch";
    text.Arrange(box, measure);
    EXPECT_LT(text.fittedSize(), 60.0f);
    EXPECT_LE(text.usedWidth(), box.width + 0.01f);
    EXPECT_FALSE(text.overflowed());
    // Past the smallest size the line is cut by characters, with an ellipsis.
    text.text = std::string(200, 'W');
    const auto& runs = text.Arrange(box, measure);
    EXPECT_TRUE(text.overflowed());
    EXPECT_LE(text.usedWidth(), box.width + 0.01f);
    ASSERT_FALSE(runs.empty());
    // The ellipsis takes three bytes in UTF-8, so the last three bytes of the final run are
    // compared.
    EXPECT_EQ(runs.back().text.substr(runs.back().text.size() - 3), "\u2026");
}

// Every character half as wide as the size: ten characters of size 60 fill 300 units.
class FixedMeasure : public render::TextMeasure {
public:
    float TextWidth(const std::string& text, float pixelHeight) const override {
        return static_cast<float>(Utils::CharacterCount(text)) * pixelHeight * 0.5f;
    }
};

// At size 60 a character is 30 units wide, so a line of the 300 unit box holds ten. "aaaa bbbb
// cccc" has fourteen and breaks after "aaaa bbbb", which takes 270. The fourteen letter word would
// need 420, and as it has no space to break at, the size must fall below 43 for it to fit.
TEST(UiTextFit, AWrappedTextBreaksAtSpacesBeforeItShrinks) {
    struct Case {
        const char* text;
        float height;
        std::vector<std::string> lines;  // the runs placed, top to bottom
        // Zero means that the text must have shrunk, without fixing the exact size.
        float size;
    };
    const FixedMeasure measure;
    for (const Case& c : {Case{"aaaa bbbb cccc", 200, {"aaaa bbbb", "cccc"}, 60.0f},
                          // Spaces between words wrap as one.
                          Case{"aa  bb", 200, {"aa bb"}, 60.0f},
                          // Two lines do not fit 100 units at 60: smaller, broken anew at each size.
                          Case{"aaaa bbbb cccc", 100, {"aaaa bbbb", "cccc"}, 0.0f},
                          // A word wider than the box keeps a line of its own and shrinks it all.
                          Case{"aaaaaaaaaaaaaa bb", 200, {"aaaaaaaaaaaaaa", "bb"}, 0.0f}}) {
        SCOPED_TRACE(c.text);
        UiText text;
        text.wrap = true;
        text.text = c.text;
        const Rect box{0, 0, 300, c.height};
        const auto& runs = text.Arrange(box, measure);
        std::vector<std::string> shown;
        for (const auto& run : runs) shown.push_back(run.text);
        EXPECT_EQ(shown, c.lines);
        if (c.size > 0.0f)
            EXPECT_FLOAT_EQ(text.fittedSize(), c.size);
        else
            EXPECT_LT(text.fittedSize(), 60.0f);
        EXPECT_FALSE(text.overflowed());
        EXPECT_LE(text.usedWidth(), box.width + 0.01f);
        EXPECT_LE(text.usedHeight(), box.height + 0.01f);
        // y grows upwards, so each later run must have a smaller y than the one before. This holds
        // because every run in these cases is a line of its own.
        for (std::size_t i = 1; i < runs.size(); ++i)
            EXPECT_LT(runs[i].at.y, runs[i - 1].at.y) << "lines run downwards";
    }
    // Runs of other sizes wrap with their words and keep their size.
    UiText mixed;
    mixed.wrap = true;
    // "aaaa" takes 120 units at size 60. At size 30 a character is 15 wide, so the ten characters
    // of " bbbb cccc" bring the line to 270; " dddd" would add 75 and go past 300, so it wraps.
    mixed.text = "aaaa <size=50%>bbbb cccc dddd</size>";
    const auto& runs = mixed.Arrange(Rect{0, 0, 300, 300}, measure);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "aaaa");
    // The space stands before the tag in the text, yet it is placed in the run of the word that
    // follows it. At the start of a new line, as with "dddd", it is dropped.
    EXPECT_EQ(runs[1].text, " bbbb cccc");
    EXPECT_FLOAT_EQ(runs[1].size, 30.0f);
    EXPECT_EQ(runs[2].text, "dddd");
}

// Counts the characters measured: the work of a layout.
class CountingMeasure : public FixedMeasure {
public:
    // Mutable because TextWidth is const and the layout receives the measure as a const object.
    mutable std::size_t characters = 0;
    float TextWidth(const std::string& text, float pixelHeight) const override {
        characters += Utils::CharacterCount(text);
        return FixedMeasure::TextWidth(text, pixelHeight);
    }
};

// The characters measured to lay a text out in a small box.
std::size_t LayoutWork(const std::string& text, bool wrap) {
    // A new measure for each call starts the count at zero, so results of separate layouts can be
    // compared.
    const CountingMeasure measure;
    UiText label;
    label.wrap = wrap;
    label.text = text;
    label.Arrange(Rect{0, 0, 300, 80}, measure);
    // Guards the count: a layout that did little work but left the text too wide fails here.
    EXPECT_LE(label.usedWidth(), 300.01f);
    return measure.characters;
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A long text, cut to its box, costs work in proportion to its length (four times the text, not
// sixteen times the work), and past the laid-out limit no more at all.
TEST(UiTextFit, TheWorkOfALayoutGrowsWithTheTextsLengthAndStopsAtTheLimit) {
    struct Case {
        const char* name;
        std::string piece;  // repeated to make the text
        bool wrap;
    };
    for (const Case& c : {Case{"one long word", "W", false}, Case{"unclosed size tags", "<size=50%>W", false},
                          Case{"stray closing tags", "W</size>", false}, Case{"many '<'", "<", false},
                          Case{"words to wrap", "ab ", true}}) {
        SCOPED_TRACE(c.name);
        // This is the number of pieces, not of characters. The small text is about a quarter of
        // the limit in length, the large one about the whole limit, and the huge one 12.5 times
        // the limit. An eight byte piece such as "W</size>" is repeated a thirty-second of the
        // limit times for the small text.
        const std::size_t characters = UiText::maxLaidOutCharacters / 4 / c.piece.size();
        const std::size_t small = LayoutWork(Repeated(c.piece, characters), c.wrap);
        const std::size_t large = LayoutWork(Repeated(c.piece, 4 * characters), c.wrap);
        EXPECT_GT(small, 0u);
        // Proportional work would give about four times the small count and quadratic work about
        // sixteen; six leaves room for uneven steps while still telling them apart.
        EXPECT_LE(large, 6 * small) << small << " characters measured for a quarter of the text";
        const std::size_t huge = LayoutWork(Repeated(c.piece, 50 * characters), c.wrap);
        EXPECT_LE(huge, large + large / 4) << "beyond the limit";
    }
    // What is laid out of a runaway text is its first characters and an ellipsis.
    const FixedMeasure measure;
    UiText label;
    // With fitting off and a box a billion units wide, neither shrinking nor the box width can
    // shorten the text, which leaves the limit as the only cause.
    label.bestFit = false;
    label.text = Repeated("a", 100000);
    std::size_t shown = 0;
    for (const auto& run : label.Arrange(Rect{0, 0, 1e9f, 100}, measure))
        shown += Utils::CharacterCount(run.text);
    // The ellipsis is part of this sum, so it takes one place within the limit instead of being
    // added to it.
    EXPECT_EQ(shown, UiText::maxLaidOutCharacters);
}

TEST_F(ToolkitTest, APressGoesToTheTopmostButtonOnly) {
    int back = 0, front = 0;
    Rt("Bar/Back")->GetPart<UiButton>()->onClick().AddListener([&] { ++back; });
    Rt("Bar/Front")->GetPart<UiButton>()->onClick().AddListener([&] { ++front; });
    // Where the two overlap the later sibling is on top.
    const Vector2 overlap{Rt("Bar/Front")->rect.x + 40, Centre("Bar/Front").y};
    EXPECT_EQ(CanvasInput::HitTest(*canvas, overlap)->name(), "Front");
    UiButton* frontButton = Rt("Bar/Front")->GetPart<UiButton>();
    // The states are built by hand instead of through Press so that the button can be examined
    // while it is held. No frame runs before those checks, so the pressed look must be applied by
    // Route itself.
    PointerState down;
    down.position = canvas->ToScreen(overlap);
    down.began = down.pressed = true;
    EXPECT_TRUE(input.Route(*canvas, down));
    EXPECT_TRUE(frontButton->pressed());
    EXPECT_FLOAT_EQ(frontButton->node()->localScale().x, frontButton->pressedScale);
    PointerState up;
    // The release comes at the same point as the press; the click is counted only now, once, and
    // only for the button that took the press.
    up.position = down.position;
    up.released = true;
    EXPECT_TRUE(input.Route(*canvas, up));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    EXPECT_FALSE(frontButton->pressed());
    // Only the uncovered part of the back button reaches it.
    Press({{Rt("Bar/Back")->rect.x + 30, Centre("Bar/Back").y},
           {Rt("Bar/Back")->rect.x + 30, Centre("Bar/Back").y}});
    EXPECT_EQ(back, 1);
    // A press that slides off the button and is let go elsewhere clicks nothing.
    Press({overlap, Centre("Centre")});
    EXPECT_EQ(front, 1);
    // The bar's own panel takes presses too (the field under it never sees them); empty canvas does not.
    EXPECT_TRUE(CanvasInput::IsOverUI(*canvas, canvas->ToScreen({Centre("Bar").x + 300, Centre("Bar").y})));
    // Centre has a box but neither an image nor a control, so nothing there can catch a pointer.
    EXPECT_FALSE(CanvasInput::IsOverUI(*canvas, canvas->ToScreen(Centre("Centre"))));
    // Drops the answers of the earlier gestures so that only the two of the next press are
    // compared.
    took.clear();
    Press({Centre("Centre"), Centre("Centre")});
    EXPECT_EQ(took, (std::vector<bool>{false, false}));
}

TEST_F(ToolkitTest, ASliderFollowsThePointerAndAToggleFlips) {
    UiSlider* slider = Rt("Slider")->GetPart<UiSlider>();
    std::vector<float> values;
    slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });
    // Set before the press, because the expected 8 depends on rounding: 0.77 of the range 0 to 10
    // is 7.7.
    slider->wholeNumbers = true;
    const Rect r = Rt("Slider")->rect;
    // The second point repeats the first, so the value does not change and no event is sent. The
    // last one lies 500 units left of the track and clamps to the minimum, which shows that the
    // slider keeps following a pointer that has left it.
    Press({{r.x + r.width * 0.77f, r.y + 20}, {r.x + r.width * 0.77f, r.y + 20}, {r.x - 500, r.y + 20}});
    EXPECT_EQ(values, (std::vector<float>{8.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
    // Setting the value from code is clamped too: 25 becomes the maximum of 10. The fill and the
    // knob follow through their anchors, both at 1 for the full range.
    slider->SetValue(25.0f);
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
    EXPECT_FLOAT_EQ(Rt("Slider/Fill")->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(Rt("Slider/Knob")->anchorMin.x, 1.0f);

    UiToggle* toggle = Rt("Toggle")->GetPart<UiToggle>();
    std::vector<bool> states;
    toggle->onValueChanged().AddListener([&](bool on) { states.push_back(on); });
    // The markup names a graphic and a knob for the switch but no target, so the image on the
    // toggle's own node must be the one that is tinted.
    const UiImage* pill = Rt("Toggle")->GetPart<UiImage>();
    EXPECT_EQ(pill->color, toggle->offColor) << "off, the switch is greyed";
    Press({Centre("Toggle"), Centre("Toggle")});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(canvas->node()->Find("Toggle/On")->activeSelf());
    EXPECT_FLOAT_EQ(Rt("Toggle/Knob")->anchorMin.x, 1.0f);
    // White leaves the picture's colours unchanged when it is used as a tint.
    EXPECT_EQ(pill->color, (Color{1.0f, 1.0f, 1.0f, 1.0f})) << "on, it has its authored colour";
    Press({Centre("Toggle"), Centre("Toggle")});
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_FALSE(canvas->node()->Find("Toggle/On")->activeSelf());
    EXPECT_FLOAT_EQ(Rt("Toggle/Knob")->anchorMin.x, 0.0f);
    EXPECT_EQ(pill->color, toggle->offColor);
}

TEST_F(ToolkitTest, AScrollAreaGlidesSlowsStopsAndNeverPassesItsEnds) {
    UiScrollArea* area = Rt("List")->GetPart<UiScrollArea>();
    RectTransform* content = Rt("List/Content");
    // Taken once, in canvas units. The drags below run far outside the list's box, to y 1160 and
    // to y -240, and still have to move it.
    const Vector2 start = Centre("List");
    // A press on the list's button that turns into a drag goes to the list.
    Press({start, start + Vector2{0, 20}, start + Vector2{0, 60}, start + Vector2{0, 100}});
    EXPECT_FALSE(area->dragging());
    // The content starts at 0 and moves up with the pointer, which brings its lower part into
    // view; this is where the glide starts from.
    const float released = content->anchoredPosition.y;
    EXPECT_GT(released, 0.0f);
    EXPECT_GT(area->velocity.y, 0.0f);
    float last = released;
    int frames = 0;
    // The frame cap turns a glide that never ends into a failed check instead of a hanging test.
    while ((area->velocity.y != 0.0f) && frames < 600) {
        Frames(1);
        LayOut({540, 960});
        // The glide may slow down but must not turn back, not even near the end of the range.
        EXPECT_GE(content->anchoredPosition.y, last);
        last = content->anchoredPosition.y;
        ++frames;
    }
    EXPECT_LT(frames, 600) << "the glide stops";
    EXPECT_GT(last, released) << "it glided on after the release";
    EXPECT_LE(last, area->Range().y);
    // A hard fling ends exactly at the content's far end and stops there.
    Press({start, start + Vector2{0, 300}, start + Vector2{0, 600}});
    Frames(120);
    // The content is 1000 units high and the area shows 300, so the furthest offset is 1000 - 300
    // = 700.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 700.0f);
    EXPECT_EQ(area->velocity.y, 0.0f);
    // And back the other way, to the start.
    Press({start, start - Vector2{0, 400}, start - Vector2{0, 800}});
    Frames(120);
    // The near end is 0, where the content's top edge meets the top of the area; a fling past it
    // must stop there as well.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace cascade::testing
