/*
 * Follows content from XML text to live pieces and back out again. LoadFile turns the text into
 * prototypes, the GetPrefab queries find them by name, kind or condition, and Emit copies one,
 * links the copy to its prototype and enrolls it in the list that the ILiveContent queries read.
 * That list and the current registry are reached through static calls, so a test needs a Content
 * in a scene before it asks for anything. The later tests give bad files to fresh registries and
 * check the exact error text and that nothing was kept.
 */
#include "core/content.h"

#include <gtest/gtest.h>

#include "platform/scene/part_class.h"

namespace cascade {
namespace {

// Pieces for the registry tests.
class TestPiece : public ILiveContent {
    CASCADE_PART(TestPiece)
public:
    // The default differs from the powers written in the file (3, 2 and 5), so a value that was
    // not read would show.
    int power = 1;
    // Filled from a reference in the file: "#Picture" finds a node inside the same prototype,
    // while a bare "Stone" finds the node of another prototype.
    Handle<Node> picture;
    // The two counters record hook calls: one Initialize is expected for each Emit and one OnKill
    // for each kill.
    int initialized = 0;
    int killed = 0;
    void Initialize() override { ++initialized; }
    void OnKill() override { ++killed; }
};

class TestChipPiece : public TestPiece {
    CASCADE_PART(TestChipPiece)
public:
    std::vector<int> colors;
};

// A part that is not ILiveContent, used to show that such parts are left out of typed queries and
// refused by Emit.
class NotLive : public Part {
    CASCADE_PART(NotLive)
};

}  // namespace

// The strings are the attribute and element names a file may use for this part. A name that is not
// added here is an error on loading, as the "strength" case below shows. Derived parts name their
// parent, which is how TestChipPiece also accepts power and picture.
CASCADE_REGISTER_PART(TestPiece, ILiveContent, [](auto& f) {
    f.Add("power", &TestPiece::power).Add("picture", &TestPiece::picture);
})
CASCADE_REGISTER_PART(TestChipPiece, TestPiece, [](auto& f) { f.Add("colors", &TestChipPiece::colors); })
CASCADE_REGISTER_PART(NotLive, Part, CASCADE_NO_FIELDS)

namespace {

// BlueChip has to follow RedChip, because extends accepts only a prototype defined before it. It
// overrides power (2 becomes 5) and the active flag of Glow, adds the node Extra and inherits the
// colors.
constexpr const char* kFile = R"(<content>
  <prototype name="Stone" path="Pieces">
    <part class="TestPiece" power="3" picture="#Picture"/>
    <node name="Picture" position="0,0.5,0" scale="2,2,1"/>
  </prototype>
  <prototype name="RedChip">
    <part class="TestChipPiece" power="2" picture="Stone">
      <colors><item>0</item><item>2</item></colors>
    </part>
    <node name="Glow" active="0"/>
  </prototype>
  <prototype name="BlueChip" extends="RedChip">
    <part class="TestChipPiece" power="5"/>
    <node name="Glow" active="1"/>
    <node name="Extra"/>
  </prototype>
  <prototype name="Marker">
    <part class="NotLive"/>
  </prototype>
</content>)";

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = scene.CreateNode("Content")->AddPart<Content>();
        content->LoadFile(kFile, "content/test.xml");
        content->Initialize();
    }
    // Destroyed nodes are gone only after a frame has run, so tests call this before they expect a
    // handle to be empty.
    void EndFrame() { scene.Frame(1.0f / 60); }

    Scene scene;
    // Not owned here: the part belongs to its node in the scene.
    Content* content = nullptr;
};

TEST_F(ContentTest, LoadsPrototypesInAuthoredOrderWithTheirFields) {
    EXPECT_EQ(content->Names(), (std::vector<std::string>{"Stone", "RedChip", "BlueChip", "Marker"}));
    EXPECT_EQ(content->cItems[0].path, "Pieces");
    auto* stone = Content::GetPrefab<TestPiece>("Stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->power, 3);
    EXPECT_EQ(stone->picture.get(), stone->node()->Find("Picture")) << "# names a node of the prototype itself";
    EXPECT_EQ(stone->node()->Find("Picture")->localScale(), (Vector3{2, 2, 1}));

    auto* red = Content::GetPrefab<TestChipPiece>("RedChip");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->colors, (std::vector<int>{0, 2}));
    EXPECT_EQ(red->picture.get(), Content::GetPrefab("Stone")) << "a bare name refers to another prototype";

    // extends copies the base and refines it.
    auto* blue = Content::GetPrefab<TestChipPiece>("BlueChip");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->power, 5);
    EXPECT_EQ(blue->colors, (std::vector<int>{0, 2}));
    // The part element of BlueChip refines the inherited part of the same class; it does not add a
    // second one.
    EXPECT_EQ(blue->node()->parts().size(), 1u);
    EXPECT_TRUE(blue->node()->Find("Glow")->activeSelf());
    EXPECT_NE(blue->node()->Find("Extra"), nullptr);
    EXPECT_FALSE(red->node()->Find("Glow")->activeSelf()) << "the base is untouched";
}

TEST_F(ContentTest, PrefabQueriesByKindAndCondition) {
    EXPECT_EQ(Content::GetPrefab("Nothing"), nullptr);
    EXPECT_EQ(Content::GetPrefab<TestChipPiece>("Stone"), nullptr) << "Stone is not of that kind";
    // Stone, RedChip and BlueChip count, the last two through their derived class; Marker carries
    // only a NotLive part.
    EXPECT_EQ(Content::GetPrefabList<TestPiece>().size(), 3u);
    const auto strong = Content::GetPrefabList<TestPiece>([](const TestPiece* p) { return p->power > 2; });
    ASSERT_EQ(strong.size(), 2u);
    EXPECT_EQ(strong[0]->name(), "Stone");
    EXPECT_EQ(strong[1]->name(), "BlueChip");
    // The explicit type selects the overload that takes a condition. An empty condition accepts
    // everything, so the first chip in file order is returned.
    EXPECT_EQ(Content::GetPrefab<TestChipPiece>(std::function<bool(const TestChipPiece*)>(nullptr))->name(), "RedChip");
}

TEST_F(ContentTest, EmitMakesNamedLinkedEnrolledCopies) {
    auto* chip = Content::Emit<TestChipPiece>("RedChip");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->name(), "RedChip");
    EXPECT_EQ(chip->original.get(), Content::GetPrefab("RedChip"));
    EXPECT_EQ(chip->initialized, 1);
    EXPECT_EQ(chip->node()->scene(), &scene);
    EXPECT_EQ(ILiveContent::Count<TestChipPiece>(), 1);

    // From a live copy: a copy of its prototype, not of the copy.
    chip->power = 99;
    auto* again = Content::Emit<TestChipPiece>(chip);
    EXPECT_EQ(again->power, 2);
    EXPECT_EQ(again->original.get(), Content::GetPrefab("RedChip"));
    EXPECT_EQ(again->name(), "RedChip");

    // Absent reference: the first prototype of the kind.
    auto* first = Content::Emit<TestPiece>(nullptr);
    EXPECT_EQ(first->name(), "Stone");

    // By class and name.
    ILiveContent* byClass = Content::Emit(TestChipPiece::StaticClass(), "");
    EXPECT_EQ(byClass->name(), "RedChip");
    // Marker exists but is of another class. That gives null here, whereas a name unknown to the
    // registry throws.
    EXPECT_EQ(Content::Emit(TestChipPiece::StaticClass(), "Marker"), nullptr);
}

TEST_F(ContentTest, EmitErrorsCarryTheirMessages) {
    try {
        Content::Emit<TestPiece>("Missing");
        // Reached only when the call above did not throw, so a missing error fails the test
        // instead of passing unnoticed.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "This is a wrong name. Content manager dosn't contain anything like this.");
    }
    // Built directly and never emitted, so it is neither a prototype nor linked to one.
    TestPiece stray;
    try {
        Content::Emit<TestPiece>(&stray);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(),
                     "This is a wrong reference. Use only original references from Content manager or instances "
                     "which was created by original reference.");
    }
    try {
        Content::Emit(NotLive::StaticClass(), "Marker");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "The ref type must be assignable from ILiveContent");
    }
}

TEST_F(ContentTest, LiveQueriesKillAndKillEverything) {
    auto* a = Content::Emit<TestChipPiece>("RedChip");
    auto* b = Content::Emit<TestChipPiece>("BlueChip");
    auto* c = Content::Emit<TestPiece>("Stone");
    const auto* redPrototype = Content::GetPrefab<TestChipPiece>("RedChip");
    EXPECT_EQ(ILiveContent::GetAll<TestChipPiece>(nullptr, redPrototype), (std::vector<TestChipPiece*>{a}));
    // BlueChip with 5 and Stone with 3 pass the condition; RedChip with 2 does not.
    EXPECT_EQ(ILiveContent::Count<TestPiece>([](const TestPiece* p) { return p->power >= 3; }), 2);
    // The copy emitted here stays alive. It is the one RedChip still found after a has been killed
    // below.
    EXPECT_TRUE(a->EqualContent(Content::Emit<TestChipPiece>("RedChip")));
    EXPECT_FALSE(a->EqualContent(b));
    EXPECT_TRUE(a->EqualContent(redPrototype)) << "a copy equals its prototype";

    a->Kill();
    EXPECT_EQ(a->killed, 1);
    EXPECT_EQ(ILiveContent::GetAll<TestChipPiece>(nullptr, redPrototype).size(), 1u);
    // The pointer is only compared, never followed, so it does not matter what has become of the
    // killed piece.
    EXPECT_FALSE(ILiveContent::Contains<TestChipPiece>([a](const TestChipPiece* p) { return p == a; }));

    Handle<TestPiece> hb(b), hc(c);
    ILiveContent::KillEverything();
    EXPECT_TRUE(ILiveContent::all().empty());
    // The list is emptied at once, but the pieces last until the end of the frame, so the counter
    // can still be read through the handle here.
    EXPECT_EQ(hb->killed, 1);
    EndFrame();
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hc);
}

TEST_F(ContentTest, QueriesSkipPiecesDestroyedOtherwise) {
    auto* a = Content::Emit<TestPiece>("Stone");
    a->node()->Destroy();
    EndFrame();
    EXPECT_EQ(ILiveContent::Count<TestPiece>(), 0);
    EXPECT_EQ(ILiveContent::all().size(), 1u) << "the dead entry stays until killed, but is skipped";
}

TEST(ContentFiles, ErrorsNameFileLineAndCause) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"<content><prototype name=\"A\"/><prototype name=\"A\"/></content>",
         "content/bad.xml:1: Duplicate prototype name \"A\" (already defined in content/bad.xml)"},
        {"<content>\n<prototype name=\"A\"><part class=\"Nope\"/></prototype></content>",
         "content/bad.xml:2: prototype \"A\": unknown part class \"Nope\""},
        {"<content><prototype name=\"A\"><part class=\"TestPiece\" strength=\"1\"/></prototype></content>",
         "content/bad.xml:1: prototype \"A\": part TestPiece has no field \"strength\""},
        {"<content><prototype name=\"A\"><part class=\"TestPiece\" power=\"x\"/></prototype></content>",
         "content/bad.xml:1: prototype \"A\": part TestPiece, field \"power\": \"x\" is not an integer"},
        {"<content><prototype name=\"B\" extends=\"C\"/><prototype name=\"C\"/></content>",
         "content/bad.xml:1: prototype \"B\": extends \"C\", which must be defined before it"},
        {"<content><prototype name=\"A\"><part class=\"TestPiece\" picture=\"#Missing\"/></prototype></content>",
         "content/bad.xml:1: prototype \"A\": part TestPiece, field \"picture\": reference \"#Missing\" does not "
         "name a suitable object"},
        {"<content><prototype", "content/bad.xml:1: not valid XML: Error parsing start element tag"},
    };
    for (const Case& c : cases) {
        // Each case gets its own scene and registry. Most cases define a prototype "A", which
        // would otherwise clash with the one before.
        Scene scene;
        Content* content = scene.CreateNode("Content")->AddPart<Content>();
        try {
            content->LoadFile(c.text, "content/bad.xml");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
        EXPECT_TRUE(content->cItems.empty()) << "nothing of a failed file is kept";
    }
}

// Nodes are read recursively: a file nested far deeper than any real one is refused with its line,
// while one at the limit still reads.
TEST(ContentFiles, DeepNestingIsRefusedNotOverflowed) {
    auto nested = [](int levels) {
        std::string text = "<content>\n<prototype name=\"A\">\n";
        for (int i = 0; i < levels; ++i) text += "<node name=\"n\">";
        for (int i = 0; i < levels; ++i) text += "</node>";
        return text + "</prototype></content>";
    };
    {
        Scene scene;
        Content* content = scene.CreateNode("Content")->AddPart<Content>();
        try {
            content->LoadFile(nested(30000), "content/deep.xml");
            ADD_FAILURE() << "accepted a file 30000 nodes deep";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), "content/deep.xml:3: elements nested more than 256 deep");
        }
        EXPECT_TRUE(content->cItems.empty());
    }
    Scene scene;
    Content* content = scene.CreateNode("Content")->AddPart<Content>();
    // With the content and prototype elements around them, 250 nodes make 252 levels, still under
    // the 256 allowed.
    content->LoadFile(nested(250), "content/fine.xml");
    EXPECT_EQ(content->cItems.size(), 1u);
}

TEST(ContentFiles, DuplicateAcrossFilesNamesBothFiles) {
    Scene scene;
    Content* content = scene.CreateNode("Content")->AddPart<Content>();
    content->LoadFile("<content><prototype name=\"Slot\"/></content>", "content/a.xml");
    try {
        // Names must be unique across all files loaded into one registry. The message gives the
        // line of the second definition and the file of the first.
        content->LoadFile("<content><prototype name=\"Slot\"/></content>", "content/b.xml");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "content/b.xml:1: Duplicate prototype name \"Slot\" (already defined in content/a.xml)");
    }
}

TEST(ContentFiles, NoRegistryMeansAbsentResults) {
    Scene scene;
    {
        Content* content = scene.CreateNode("Content")->AddPart<Content>();
        // The frame after this completes the destruction. The block keeps the pointer from being
        // used once the part is gone.
        content->node()->Destroy();
        scene.Frame(0.016f);
    }
    EXPECT_EQ(Content::main(), nullptr);
    EXPECT_EQ(Content::GetPrefab("Stone"), nullptr);
    EXPECT_TRUE(Content::GetPrefabList<TestPiece>().empty());
    // Without a registry the result is null, while a registry that lacks the name throws
    // ContentError.
    EXPECT_EQ(Content::Emit<TestPiece>("Stone"), nullptr);
}

}  // namespace
}  // namespace cascade
