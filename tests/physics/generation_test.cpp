/*
 * Runs chip generators on tiny hand-built fields, frame by frame, and checks what lands in their
 * slots. In the tests that sample chips, a slot gets its settings from a content record, Collect
 * empties the slot whenever a chip appears, and the recorded names and colours are compared with
 * the expected shares. The kind controllers, the level file form and the authored fields are also
 * checked directly, without sampling. The last fixture drives ChipsProvider, which works by moves,
 * by running its routines to the end. The condition flags, the ask counter and the gravity lockers
 * are static, so the tests set or clear them by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/urandom.h"
#include "level/level_design.h"
#include "physics/chips_provider.h"
#include "physics/slot_generator.h"
#include "physics/slot_generator_extended.h"
#include "physics_fixture.h"
#include "platform/scene/part_class.h"
#include "support/level_text.h"

namespace cascade::testing {
namespace {

// What is remembered of a made chip once it has left the slot. Uncolored also stands for a chip
// that has no IColored side at all.
struct Made {
    std::string kind;
    ItemColor color = ItemColor::Uncolored;
};

// Build leaves a 'G' generator unstarted, so a test can change the field, the session or the
// generator first and then call StartGenerator.
class GenerationTest : public PhysicsFixture {
protected:
    // Takes every chip the generator of `slot` makes out of the slot again, until `count` were made.
    std::vector<Made> Collect(Slot* slot, int count, float dt = 0.1f) {
        std::vector<Made> out;
        // The cap of ten frames per wanted chip ends the loop when a generator stalls. The result
        // may then be shorter than `count`, so tests that index into it check its size first. At
        // the default step of 0.1 s the 0.2 s delay takes about two frames, which leaves ample
        // slack.
        for (int frame = 0; frame < count * 10 && static_cast<int>(out.size()) < count; ++frame) {
            Frames(1, dt);
            if (IChip* c = slot->chip()) {
                const IColored* colored = c->colored();
                // Name and colour are copied while the chip is still in the slot, before it is
                // hidden.
                out.push_back({c->node()->name(), colored ? colored->color() : ItemColor::Uncolored});
                // The slot must be empty again, or the generator would have no room for the next
                // chip.
                slot->SetChip(nullptr);
                c->Hide();
            }
        }
        return out;
    }
    // Kinds that were not made have no entry, so the size of the map is the number of different
    // kinds seen.
    static std::map<std::string, int> Kinds(const std::vector<Made>& made) {
        std::map<std::string, int> counts;
        for (const Made& m : made) ++counts[m.kind];
        return counts;
    }
    // The slot must already carry a SlotGenerator, as a 'G' or 'g' cell does. The record is handed
    // over by the same call that sets up a generator read from a level.
    SlotGenerator* StartGenerator(Slot* slot, const SlotContent& info) {
        auto* generator = slot->GetModifier<SlotGenerator>();
        generator->OnSetupByContentInfo(slot, info);
        return generator;
    }
    // A record without parameters: no probabilities, no conditions and no charge until a test adds
    // them.
    SlotContent GeneratorRecord() const { return SlotContent("SlotGenerator", SlotContent::Type::Modifier); }
};

TEST_F(GenerationTest, WithoutProbabilitiesOnlyPlainChipsOfUniformSessionColours) {
    // Stone is registered but gets no probability in the record, so its presence alone must not
    // make it appear.
    AddPrototype<ProbabilityKind>("Stone");
    Build({"G"});
    StartGenerator(At(0, 0), GeneratorRecord());
    const std::vector<Made> made = Collect(At(0, 0), 400);
    ASSERT_EQ(made.size(), 400u);
    std::map<ItemColor, int> colors;
    for (const Made& m : made) {
        EXPECT_EQ(m.kind, "SimpleChip");
        ++colors[m.color];
    }
    ASSERT_EQ(colors.size(), 4u);
    // Four equally likely colours over 400 chips give 100 of each. The standard deviation is about
    // 8.7, so a margin of 35 is roughly four deviations and a chance failure is rare.
    for (ItemColor c : {ItemColor::Red, ItemColor::Green, ItemColor::Blue, ItemColor::Yellow})
        EXPECT_NEAR(colors[c], 100, 35) << static_cast<int>(c);
}

TEST_F(GenerationTest, ChargeComesFirstInOrderThenNormalGenerationResumes) {
    struct Case {
        const char* name;
        bool fromRecord;
    };
    // The charge can sit in the generator's own field or come from the record. In the first case
    // the record has no charge, so the setup must leave the authored one alone.
    for (const Case& c : {Case{"authored", false}, Case{"design record", true}}) {
        Build({"G"});
        // Only Blue and Yellow are session colours here, so a Red or Green chip can come from
        // nowhere but the charge. It also shows that charged colours need no entry in the mask.
        session->colorMask = {{ItemColor::Blue, ItemColor::Blue}, {ItemColor::Yellow, ItemColor::Yellow}};
        SlotContent record = GeneratorRecord();
        auto* generator = At(0, 0)->GetModifier<SlotGenerator>();
        // The text holds colour numbers: 0 is Red and 1 is Green, so both branches describe the
        // same three chips.
        if (c.fromRecord) record.Parameter("charge").Text = "0;0;1";
        else generator->charge = {ItemColor::Red, ItemColor::Red, ItemColor::Green};
        StartGenerator(At(0, 0), record);

        const std::vector<Made> made = Collect(At(0, 0), 8);
        ASSERT_EQ(made.size(), 8u) << c.name;
        EXPECT_EQ(made[0].color, ItemColor::Red) << c.name;
        EXPECT_EQ(made[1].color, ItemColor::Red) << c.name;
        EXPECT_EQ(made[2].color, ItemColor::Green) << c.name;
        // From the fourth chip on, the charge is used up and colours come from the session again.
        for (std::size_t i = 3; i < made.size(); ++i)
            EXPECT_TRUE(made[i].color == ItemColor::Blue || made[i].color == ItemColor::Yellow) << c.name;
        // Charged colours are removed from the generator's list as they are made, not just skipped
        // by an index.
        EXPECT_TRUE(generator->charge.empty());
        ILiveContent::KillEverything();
        Frames(1);
    }
}

TEST_F(GenerationTest, ProbabilityKindsAreTriedInRegistryOrderEachOnlyWhenTheEarlierFail) {
    AddPrototype<ProbabilityKind>("Stone");
    AddPrototype<ProbabilityKind>("Pearl");
    Build({"G"});
    SlotContent record = GeneratorRecord();
    // The order shows in the counts. Stone first gives 1000 * 0.25 = 250, and Pearl takes half of
    // the other 750, which is 375. Tried the other way round, Pearl would get 500 and Stone 125,
    // both outside the margins below.
    record.Parameter("probability_Stone").Float = 0.25f;
    record.Parameter("probability_Pearl").Float = 0.5f;
    StartGenerator(At(0, 0), record);

    auto counts = Kinds(Collect(At(0, 0), 1000));
    EXPECT_NEAR(counts["Stone"], 250, 45);
    EXPECT_NEAR(counts["Pearl"], 375, 50);  // half of the three quarters left
    EXPECT_NEAR(counts["SimpleChip"], 375, 50);
}

TEST_F(GenerationTest, ConditionKindsComeBeforeProbabilityKindsAndAskTheirConditionOnlyWhereEnabled) {
    // The two sorts are registered alternately, so that plain registration order would differ from
    // the expected one. Within each sort the registration order is kept.
    AddPrototype<ProbabilityKind>("Stone");
    AddPrototype<ConditionKind>("Ingredient");
    AddPrototype<ProbabilityKind>("Pearl");
    AddPrototype<ConditionKind>("Honey");
    Build({"G"});

    std::vector<std::string> order;
    for (const auto& [chip, controller] : SlotGenerator::generatedChips()) order.push_back(chip->node()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Ingredient", "Honey", "Stone", "Pearl"}));
    ASSERT_EQ(SlotGenerator::conditionPrefabs().size(), 2u);
    ASSERT_EQ(SlotGenerator::probabilityPrefabs().size(), 2u);

    struct Case {
        const char* name;
        bool enabled;
        bool allowed;
        const char* kind;
        bool asked;
    };
    // Stone has probability 1 in all three cases, so it is what appears as soon as Ingredient is
    // passed over. The last column tells a condition that was refused from one that was not even
    // evaluated.
    const Case cases[] = {
        {"enabled and allowed", true, true, "Ingredient", true},
        {"enabled, condition false", true, false, "Stone", true},
        {"not enabled", false, true, "Stone", false},
    };
    for (const Case& c : cases) {
        Build({"G"});
        SlotContent record = GeneratorRecord();
        // Honey gets no condition parameter, so it counts as not enabled in all three cases.
        record.Parameter("condition_Ingredient").SetBool(c.enabled);
        record.Parameter("probability_Stone").Float = 1.0f;
        ConditionKind::allowed() = c.allowed;
        // The counter is shared by all ConditionKind chips, so it must start from zero in each
        // case. In the last case a question put to Honey would show up here as well.
        ConditionKind::asked() = 0;
        StartGenerator(At(0, 0), record);
        const auto counts = Kinds(Collect(At(0, 0), 20));
        // Twenty chips of one single kind show that the choice is certain here and not just
        // likely.
        EXPECT_EQ(counts.size(), 1u) << c.name;
        EXPECT_EQ(counts.begin()->first, c.kind) << c.name;
        EXPECT_EQ(ConditionKind::asked() > 0, c.asked) << c.name;
        ILiveContent::KillEverything();
        Frames(1);
    }
}

TEST_F(GenerationTest, ControllersKeepOneClampedEntryPerPosition) {
    GeneratedWithProbability probability;
    // Values are clamped to the range 0 to 1 on the way in: 1.5 is stored as 1 and -1 as 0.
    probability.SetProbabilityMask({1, 2}, 1.5f);
    probability.SetProbabilityMask({3, 2}, -1.0f);
    probability.SetProbabilityMask({4, 2}, 0.3f);
    EXPECT_EQ(probability.GetMask({1, 2}), 1.0f);
    EXPECT_EQ(probability.GetMask({3, 2}), 0.0f);
    EXPECT_EQ(probability.GetMask({4, 2}), 0.3f);
    // A position that was never set reads as 0 and so generates nothing.
    EXPECT_EQ(probability.GetMask({9, 9}), 0.0f);
    // Only the certain outcomes are checked. At {4, 2} the answer with 0.3 would depend on the
    // random draw.
    EXPECT_TRUE(probability.CanItBeGenerated({1, 2}));
    EXPECT_FALSE(probability.CanItBeGenerated({3, 2}));
    EXPECT_FALSE(probability.CanItBeGenerated({9, 9}));

    ConditionKind kind;
    // The controller keeps the mask per position and turns to the kind for the condition itself.
    GeneratedWithCondition condition(&kind);
    condition.SetConditionMask({0, 0}, true);
    ConditionKind::allowed() = true;
    EXPECT_TRUE(condition.CanItBeGenerated({0, 0}));
    // Both parts are needed: here the condition holds but the position has no mask, while further
    // down the mask is set and the condition fails.
    EXPECT_FALSE(condition.CanItBeGenerated({1, 0}));
    ConditionKind::allowed() = false;
    EXPECT_FALSE(condition.CanItBeGenerated({0, 0}));
}

TEST_F(GenerationTest, GeneratorMakesNothingUnlessTheSlotIsFreeGravityIsFreeAndTheRuleAllows) {
    // `change` disturbs one thing on a field that would otherwise generate, and modeAfter is the
    // rule's mode once the frames have run.
    struct Case {
        const char* name;
        std::function<void(GenerationTest&)> change;
        bool makes;
        PlayingMode modeAfter;
    };
    const Case cases[] = {
        {"Gravity", [](GenerationTest&) {}, true, PlayingMode::Gravity},
        {"Wait switches to Gravity", [](GenerationTest& t) { t.rule->mode = PlayingMode::Wait; }, true,
         PlayingMode::Gravity},
        {"Matching", [](GenerationTest& t) { t.rule->mode = PlayingMode::Matching; }, false, PlayingMode::Matching},
        {"not playing", [](GenerationTest& t) { t.session->isPlaying = false; }, false, PlayingMode::Gravity},
        {"blocked", [](GenerationTest& t) { t.AddBlock(t.At(0, 0)); }, false, PlayingMode::Gravity},
        {"locker", [](GenerationTest& t) { ISlotContent::gravityLockers().emplace_back(t.At(0, 0)->GetModifier<SlotGenerator>()); },
         false, PlayingMode::Gravity},
    };
    for (const Case& c : cases) {
        rule->mode = PlayingMode::Gravity;
        Build({"G"});
        // The change comes after Build because some lambdas need the slot and its generator, and
        // before the start so that it is in force from the first frame.
        c.change(*this);
        StartGenerator(At(0, 0), GeneratorRecord());
        // Eleven frames of 1/60 s are about 0.183 s, so even the cases that do generate must still
        // have an empty slot.
        Frames(11);  // just under the 0.2 s delay
        EXPECT_EQ(At(0, 0)->chip(), nullptr) << c.name;
        // Together this makes 41 frames, about 0.68 s, which is well past the delay.
        Frames(30);
        EXPECT_EQ(At(0, 0)->chip() != nullptr, c.makes) << c.name;
        EXPECT_EQ(rule->GetMode(), c.modeAfter) << c.name;
        // The locker list is static and outlives the field. A leftover entry would hold back the
        // cases that follow.
        ISlotContent::gravityLockers().clear();
        ILiveContent::KillEverything();
        Frames(1);
    }
}

TEST_F(GenerationTest, GeneratorBelongsOnlyInTheTopRow) {
    struct Case {
        bool deep;
        int y;
        bool allowed;
    };
    // Rows count from 0 at the bottom. A field 9 high has its top row at 8. A deep level uses
    // deepHeight instead, so with 20 the top is 19 and row 8 is no longer allowed.
    const Case cases[] = {{false, 8, true}, {false, 7, false}, {false, 0, false}, {true, 19, true}, {true, 8, false}};
    for (const Case& c : cases) {
        LevelDesign design;
        design.fieldSize = {9, 9};
        design.deep = c.deep;
        design.deepHeight = 20;
        // The prototype answers from the design alone, so no field has to be built.
        EXPECT_EQ(generatorPrototype->CanBeSetInNewSlot(design, SlotSettings({3, c.y})), c.allowed)
            << c.deep << " " << c.y;
    }
    // Both settings below use the same top-row position, so the tag depends on the content record
    // and not on the place.
    SlotSettings withGenerator({0, 8});
    withGenerator.content.emplace_back("SlotGenerator", SlotContent::Type::Modifier);
    EXPECT_TRUE(generatorPrototype->IsTagVisible(withGenerator));
    EXPECT_FALSE(generatorPrototype->IsTagVisible(SlotSettings({0, 8})));
}

TEST_F(GenerationTest, LevelFileFormOfAGeneratorRoundTrips) {
    AddPrototype<ProbabilityKind>("Stone");
    AddPrototype<ProbabilityKind>("Pearl");
    AddPrototype<ConditionKind>("Ingredient");
    SlotContent record = GeneratorRecord();
    record.Parameter("probability_Stone").Float = 0.25f;
    record.Parameter("condition_Ingredient").SetBool(true);
    record.Parameter("charge").Text = "0;3;3";

    pugi::xml_document document;
    pugi::xml_node element = document.append_child("c");
    SlotGenerator::WriteLevelContent(record, element);
    std::vector<std::pair<std::string, std::string>> written;
    // Probabilities and conditions carry their value in an attribute, while the charge is element
    // text. This loop reads whichever is there.
    for (pugi::xml_node child : element.children())
        written.emplace_back(child.name(), child.attribute("value") ? child.attribute("value").value() : child.text().get());
    // Pearl is written as 0.00 although the record never mentions it, because the writer goes
    // through the registered kinds. Probabilities come before conditions here, the reverse of the
    // order in which the kinds are tried.
    EXPECT_EQ(written, (std::vector<std::pair<std::string, std::string>>{{"probability_Stone", "0.25"},
                                                                         {"probability_Pearl", "0.00"},
                                                                         {"condition_Ingredient", "1"},
                                                                         {"charge", "0;3;3"}}));

    SlotContent read = GeneratorRecord();
    SlotGenerator::ReadLevelContent(element, read);
    EXPECT_EQ(read.FindParameterByName("probability_Stone")->Float, 0.25f);
    EXPECT_EQ(read.FindParameterByName("probability_Pearl")->Float, 0.0f);
    EXPECT_TRUE(read.FindParameterByName("condition_Ingredient")->Bool());
    EXPECT_EQ(read.FindParameterByName("charge")->Text, "0;3;3");

    // What it reads sets the generator up.
    Build({"G"});
    auto* generator = At(0, 0)->GetModifier<SlotGenerator>();
    generator->OnSetupByContentInfo(At(0, 0), read);
    EXPECT_EQ(generator->charge, (std::vector<ItemColor>{ItemColor::Red, ItemColor::Yellow, ItemColor::Yellow}));
    // The masks are not stored in the generator but in the shared controllers, under the slot's
    // position. That is why they are looked up at {0, 0}, where the generator stands.
    EXPECT_EQ(SlotGenerator::probabilityPrefabs()[0].second->GetMask({0, 0}), 0.25f);
    EXPECT_TRUE(SlotGenerator::conditionPrefabs()[0].second->GetMask({0, 0}));
    EXPECT_TRUE(generator->generating());

    // Without a charge no charge element; a condition value other than 1 reads false.
    pugi::xml_document other;
    // The spaces inside the charge text are dropped on reading, so " 1; 2 " becomes "1;2".
    other.load_string(R"(<c><probability_Stone value="0.5"/><condition_Ingredient value="2"/><charge> 1; 2 </charge></c>)");
    SlotContent fromText = GeneratorRecord();
    SlotGenerator::ReadLevelContent(other.document_element(), fromText);
    EXPECT_EQ(fromText.FindParameterByName("probability_Stone")->Float, 0.5f);
    EXPECT_FALSE(fromText.FindParameterByName("condition_Ingredient")->Bool());
    EXPECT_EQ(fromText.FindParameterByName("charge")->Text, "1;2");
    pugi::xml_document plain;
    SlotGenerator::WriteLevelContent(GeneratorRecord(), plain.append_child("c"));
    EXPECT_FALSE(plain.document_element().child("charge"));
}

// One way of writing the same generator. The name becomes the ending of the test's name.
struct GeneratorFormCase {
    const char* name;
    const char* content;  // the generator's "c" element in the level file
};

class GeneratorFormCases : public GenerationTest, public ::testing::WithParamInterface<GeneratorFormCase> {};

// The text passes through the whole level loader, not just ReadLevelContent, so the way parameters
// and elements are merged is covered too. All forms must end in the same probability, condition
// and charge.
TEST_P(GeneratorFormCases, BothLevelFileFormsOfTheParametersGiveTheSameGenerator) {
    AddPrototype<ProbabilityKind>("Stone");
    AddPrototype<ConditionKind>("Ingredient");
    LevelSpec spec;
    const std::string text = LevelText(spec.WithSlots(SlotText(0, 3, GetParam().content)));
    const LevelDesign design = LevelDesign::LoadFromText(text, "generator forms");
    ASSERT_EQ(design.slots.size(), 1u);
    const SlotContent* record = design.slots.front().GetSlotContent("SlotGenerator");
    ASSERT_NE(record, nullptr);
    // The pointer is checked before use, as a parameter that was not read comes back as null.
    const LevelParameter* probability = record->FindParameterByName("probability_Stone");
    ASSERT_NE(probability, nullptr) << "the probability was read";
    EXPECT_EQ(probability->Float, 0.25f);

    Build({"G"});
    SlotGenerator* generator = StartGenerator(At(0, 0), *record);
    EXPECT_EQ(SlotGenerator::probabilityPrefabs()[0].second->GetMask({0, 0}), 0.25f);
    EXPECT_TRUE(SlotGenerator::conditionPrefabs()[0].second->GetMask({0, 0}));
    EXPECT_EQ(generator->charge,
              (std::vector<ItemColor>{ItemColor::Red, ItemColor::Yellow, ItemColor::Yellow}));
}

// GoogleTest accepts only letters, digits and underscores in parameter names, and they must be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Forms, GeneratorFormCases,
    ::testing::Values(
        GeneratorFormCase{
            "parameters",
            R"(<c name="SlotGenerator" type="2"><p name="probability_Stone" value="0.25" color="100"/>)"
            R"(<p name="condition_Ingredient" value="1"/><p name="charge">0;3;3</p></c>)"},
        GeneratorFormCase{"elements", R"(<c name="SlotGenerator" type="2"><probability_Stone value="0.25"/>)"
                                      R"(<condition_Ingredient value="1"/><charge>0;3;3</charge></c>)"},
        GeneratorFormCase{
            "both",
            R"(<c name="SlotGenerator" type="2"><p name="probability_Stone" value="0.25" color="100"/>)"
            R"(<condition_Ingredient value="1"/><charge>0;3;3</charge></c>)"},
        // Where both forms name one parameter, the element (read last) wins.
        GeneratorFormCase{"element_over_parameter",
                          R"(<c name="SlotGenerator" type="2"><p name="probability_Stone" value="0.5"/>)"
                          R"(<probability_Stone value="0.25"/><p name="condition_Ingredient" value="1"/>)"
                          R"(<p name="charge">0;3;3</p></c>)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The element must stay without children and attributes, even though the generator has a charge
// and a delay as fields.
TEST_F(GenerationTest, GeneratorWritesNothingToTheSessionSave) {
    Build({"G"});
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("SlotGenerator");
    At(0, 0)->GetModifier<SlotGenerator>()->Serialize(element);
    EXPECT_FALSE(element.first_child());
    EXPECT_FALSE(element.first_attribute());
}

TEST_F(GenerationTest, PartClassesListTheirAuthoredFieldsAndCopiesKeepThem) {
    const PartClass* generatorClass = PartClass::Find("SlotGenerator");
    ASSERT_NE(generatorClass, nullptr);
    EXPECT_NE(generatorClass->FindField("charge"), nullptr);
    EXPECT_NE(generatorClass->FindField("delay"), nullptr);
    const PartClass* extendedClass = PartClass::Find("SlotGeneratorExtended");
    ASSERT_NE(extendedClass, nullptr);
    EXPECT_NE(extendedClass->FindField("cases"), nullptr);
    EXPECT_NE(extendedClass->FindField("delay"), nullptr);

    // The prototypes come from content text here instead of AddPrototype, so the fields are filled
    // through the part class descriptions looked up above.
    content->LoadFile(R"(<content>
      <prototype name="SlowGenerator">
        <part class="SlotGenerator" delay="0.5"><charge><item>4</item><item>1</item></charge></part>
      </prototype>
      <prototype name="Mixer">
        <part class="SlotGeneratorExtended" delay="0.3">
          <cases>
            <item weight="3"><content name="SimpleChip" type="0"><p name="color" value="0" color="2"/></content></item>
          </cases>
        </part>
      </prototype>
    </content>)", "content/generators.xml");
    content->Initialize();
    // Emit hands out a copy of the prototype, so these values have survived both the reading and
    // the copying.
    auto* slow = Content::Emit<SlotGenerator>("SlowGenerator");
    EXPECT_EQ(slow->delay, 0.5f);
    // The items are colour numbers: 4 is Purple and 1 is Green, in the order they were written.
    EXPECT_EQ(slow->charge, (std::vector<ItemColor>{ItemColor::Purple, ItemColor::Green}));
    auto* mixer = Content::Emit<SlotGeneratorExtended>("Mixer");
    // 0.3 has no exact binary form, unlike 0.5 above, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(mixer->delay, 0.3f);
    ASSERT_EQ(mixer->cases.size(), 1u);
    EXPECT_EQ(mixer->cases[0].weight, 3.0f);
    EXPECT_EQ(mixer->cases[0].content.name, "SimpleChip");
    // A chip's colour sits in the `color` attribute of the parameter and not in its `value`.
    EXPECT_EQ(mixer->cases[0].content.FindParameterByName("color")->itemColor, ItemColor::Blue);
}

// Extended generator ------------------------------------------------------------------------------

class ExtendedTest : public GenerationTest {
protected:
    // The base runs first because adding prototypes needs the content registry. Stone is a kind
    // without IColored, so Collect reports it as Uncolored.
    void SetUp() override {
        GenerationTest::SetUp();
        extendedPrototype = AddPrototype<SlotGeneratorExtended>("SlotGeneratorExtended");
        stonePrototype = AddPrototype<ProbabilityKind>("Stone");
    }
    // Without a colour the parameter is left out altogether, which is not the same as writing
    // Uncolored into it.
    static SlotGeneratorExtended::Case MakeCase(const std::string& name, float weight,
                                                std::optional<ItemColor> color = std::nullopt) {
        SlotGeneratorExtended::Case c;
        c.content = SlotContent(name, SlotContent::Type::Chip);
        if (color) c.content.Parameter("color").itemColor = *color;
        c.weight = weight;
        return c;
    }
    // Used on an empty '.' slot: the copy is attached by Setup first and then receives its cases
    // through a record, the way a level would deliver them.
    SlotGeneratorExtended* StartExtended(Slot* slot, const std::vector<SlotGeneratorExtended::Case>& cases) {
        auto* generator = Content::Emit<SlotGeneratorExtended>(extendedPrototype);
        generator->Setup(slot);
        generator->OnSetupByContentInfo(slot, SlotGeneratorExtended::MakeContentInfo("SlotGeneratorExtended", cases));
        return generator;
    }
    SlotGeneratorExtended* extendedPrototype = nullptr;
    ProbabilityKind* stonePrototype = nullptr;
};

TEST_F(ExtendedTest, WeightsOneAndThreePickTheSecondCaseThreeTimesAsOften) {
    Build({"."});
    // The weights add up to 4, so over 800 chips the shares are 800 * 1/4 = 200 and 800 * 3/4 =
    // 600. The deviation is about 12, and the margin of 40 is a little over three times that.
    StartExtended(At(0, 0), {MakeCase("SimpleChip", 1.0f, ItemColor::Red), MakeCase("Stone", 3.0f)});
    const auto counts = Kinds(Collect(At(0, 0), 800));
    EXPECT_NEAR(counts.at("SimpleChip"), 200, 40);
    EXPECT_NEAR(counts.at("Stone"), 600, 40);
}

TEST_F(ExtendedTest, PickWalksTheCasesSubtractingWeights) {
    auto* generator = Content::Emit<SlotGeneratorExtended>(extendedPrototype);
    // Pick looks only at the cases, so the generator needs no slot here.
    generator->cases = {MakeCase("A", 1.0f), MakeCase("B", 3.0f)};
    // The total weight is 4. A draw of 1.0 still falls to A because the upper bound belongs to the
    // case. For 1.01, taking off A's weight leaves 0.01, which is within B's 3. At 4.5 there is
    // still 0.5 left after both cases, so nothing is picked.
    const std::pair<float, const char*> draws[] = {{0.0f, "A"}, {1.0f, "A"}, {1.01f, "B"}, {3.99f, "B"}, {4.5f, nullptr}};
    for (const auto& [r, name] : draws) {
        const SlotGeneratorExtended::Case* picked = generator->Pick(r);
        if (!name) {
            EXPECT_EQ(picked, nullptr) << r;
            continue;
        }
        ASSERT_NE(picked, nullptr) << r;
        EXPECT_EQ(picked->content.name, name) << r;
    }
}

TEST_F(ExtendedTest, ColoursFollowTheSessionMask) {
    struct Case {
        const char* name;
        SlotGeneratorExtended::Case chip;
        std::set<ItemColor> colors;
    };
    const Case cases[] = {
        {"a masked colour is shown as the mask says", MakeCase("SimpleChip", 1.0f, ItemColor::Red), {ItemColor::Blue}},
        {"a colour outside the mask becomes a session colour", MakeCase("SimpleChip", 1.0f, ItemColor::Purple),
         {ItemColor::Blue, ItemColor::Yellow}},
        {"no colour on a colourable chip becomes a session colour", MakeCase("SimpleChip", 1.0f),
         {ItemColor::Blue, ItemColor::Yellow}},
        {"a chip without colour stays so", MakeCase("Stone", 1.0f), {ItemColor::Uncolored}},
    };
    for (const Case& c : cases) {
        Build({"."});
        // The mask translates authored colours into shown ones: Red appears as Blue and Green as
        // Yellow. Purple has no entry, so it is replaced by one of the shown colours.
        session->colorMask = {{ItemColor::Red, ItemColor::Blue}, {ItemColor::Green, ItemColor::Yellow}};
        StartExtended(At(0, 0), {c.chip});
        std::set<ItemColor> seen;
        // A set is enough because only the possible colours matter. If two colours are equally
        // likely, missing one in 60 chips is practically impossible.
        for (const Made& m : Collect(At(0, 0), 60)) seen.insert(m.color);
        EXPECT_EQ(seen, c.colors) << c.name;
        ILiveContent::KillEverything();
        Frames(1);
    }
}

TEST_F(ExtendedTest, WithoutCasesItStopsForGood) {
    Build({"."});
    auto* generator = Content::Emit<SlotGeneratorExtended>(extendedPrototype);
    generator->Setup(At(0, 0));
    // The record names the generator but holds no cases, so there is nothing to choose from and
    // generation is switched off during setup.
    generator->OnSetupByContentInfo(At(0, 0), SlotContent("SlotGeneratorExtended", SlotContent::Type::Modifier));
    EXPECT_FALSE(generator->generating());
    Frames(60);
    EXPECT_EQ(At(0, 0)->chip(), nullptr);
}

TEST_F(ExtendedTest, LevelFileFormWritesCasesAndReadsThemBackAsNumberedParameters) {
    const std::vector<SlotGeneratorExtended::Case> cases = {MakeCase("SimpleChip", 1.0f, ItemColor::Green),
                                                            MakeCase("Stone", 3.0f)};
    const SlotContent record = SlotGeneratorExtended::MakeContentInfo("SlotGeneratorExtended", cases);
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("c");
    SlotGeneratorExtended::WriteLevelContent(record, element);

    std::vector<pugi::xml_node> written(element.children("case").begin(), element.children("case").end());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_STREQ(written[0].attribute("name").value(), "SimpleChip");
    EXPECT_STREQ(written[0].attribute("type").value(), "0");
    EXPECT_STREQ(written[1].attribute("name").value(), "Stone");
    // The weight has no attribute of its own on the case element. It travels as a parameter named
    // `_weight` among the chip's parameters.
    EXPECT_STREQ(written[1].find_child_by_attribute("p", "name", "_weight").attribute("value").value(), "3");

    SlotContent read("SlotGeneratorExtended", SlotContent::Type::Modifier);
    SlotGeneratorExtended::ReadLevelContent(element, read);
    ASSERT_EQ(read.parameters.size(), 2u);
    // Numbering starts at 1. The text of each parameter holds a whole case element, which is why
    // Case::Parse is needed to get the chip and weight back.
    EXPECT_EQ(read.parameters[0].name, "case1");
    EXPECT_EQ(read.parameters[1].name, "case2");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto back = SlotGeneratorExtended::Case::Parse(read.parameters[i].Text);
        EXPECT_EQ(back.content.name, cases[i].content.name);
        EXPECT_EQ(back.content.type, cases[i].content.type);
        EXPECT_EQ(back.weight, cases[i].weight);
    }
    EXPECT_EQ(SlotGeneratorExtended::Case::Parse(read.parameters[0].Text).content.FindParameterByName("color")->itemColor,
              ItemColor::Green);
    // A case without a weight counts as 1.
    EXPECT_EQ(SlotGeneratorExtended::Case::Parse(R"(<case name="Stone" type="0"/>)").weight, 1.0f);

    Build({"."});
    auto* generator = Content::Emit<SlotGeneratorExtended>(extendedPrototype);
    generator->Setup(At(0, 0));
    generator->OnSetupByContentInfo(At(0, 0), read);
    ASSERT_EQ(generator->cases.size(), 2u);
    EXPECT_EQ(generator->cases[1].weight, 3.0f);
    EXPECT_TRUE(generator->generating());
}

// Chips provider ----------------------------------------------------------------------------------

class ProviderTest : public PhysicsFixture {
protected:
    // Nine resting plain chips fill the field, so a pearl can only come from the provider.
    void SetUp() override {
        pearl = AddPrototype<ProbabilityKind>("Pearl");
        Build({"ooo", "ooo", "ooo"});
        rule->mode = PlayingMode::Wait;
    }
    // Chips that are being destroyed are left out, so only pearls that stay on the field are
    // counted.
    int Pearls() const {
        int n = 0;
        for (Slot* s : Slot::all())
            if (s->chip() && s->chip()->node()->name() == "Pearl" && !s->chip()->isBeingDestroyed()) ++n;
        return n;
    }
    // Drives one routine to its end. The limit of 600 frames, ten seconds, turns a routine that
    // hangs into a failed check instead of an endless loop. One more frame runs before the caller
    // looks at the field.
    void Run(Routine routine) {
        RoutineHandle running = field->StartRoutine(std::move(routine));
        for (int i = 0; i < 600 && running.IsRunning(); ++i) Frames(1);
        EXPECT_FALSE(running.IsRunning());
        Frames(1);
    }
    ProbabilityKind* pearl = nullptr;
};

TEST_F(ProviderTest, PeriodOfFiveDropsTwoChipsOnEveryFifthMove) {
    // Ranges with equal ends take the chance out of the period, so the expected values can be
    // listed move by move.
    ChipsProvider provider(IntRange(5, 5), IntRange(1, 1), {Handle<IChip>(pearl)});
    EXPECT_EQ(provider.moves, 5);
    // The counter goes 5, 4, 3, 2, 1, and the fifth move drops the chips and starts a new period,
    // so it reads 5 again and is not seen at 0. The drop brings two pearls although the count
    // range is 1 to 1.
    const int expectedPearls[] = {0, 0, 0, 0, 2, 2, 2, 2, 2, 4};
    const int expectedMoves[] = {4, 3, 2, 1, 5, 4, 3, 2, 1, 5};
    for (int move = 0; move < 10; ++move) {
        Run(provider.GetReactorLogic());
        EXPECT_EQ(Pearls(), expectedPearls[move]) << "move " << move + 1;
        EXPECT_EQ(provider.moves, expectedMoves[move]) << "move " << move + 1;
    }
}

TEST_F(ProviderTest, AddChipsWithoutACountDropsARandomCountOfTheRange) {
    ChipsProvider provider(IntRange(5, 5), IntRange(3, 3), {Handle<IChip>(pearl)});
    // A count of -1 means that the number is drawn from the range. With 3 to 3 the draw can only
    // give three.
    Run(provider.AddChips(-1));
    EXPECT_EQ(Pearls(), 3);
}

TEST_F(ProviderTest, SessionSaveFormRoundTripsAndDropsUnknownNames) {
    auto* stone = AddPrototype<ProbabilityKind>("Stone");
    ChipsProvider provider(IntRange(2, 7), IntRange(1, 3), {Handle<IChip>(pearl), Handle<IChip>(stone)});
    provider.moves = 3;
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("ChipsProvider");
    provider.Serialize(element);
    EXPECT_STREQ(element.attribute("moves").value(), "3");
    EXPECT_STREQ(element.attribute("period").value(), "(2,7)");
    EXPECT_STREQ(element.attribute("count").value(), "(1,3)");
    // Prototypes are saved by name, in order, so reading them back depends on the registry of the
    // running game.
    EXPECT_STREQ(element.attribute("prefabs").value(), "Pearl,Stone");

    // A name that the registry does not know is skipped without leaving an empty entry, and the
    // two around it keep their order.
    element.attribute("prefabs").set_value("Pearl,Missing,Stone");
    ChipsProvider read;
    read.Deserialize(element);
    EXPECT_EQ(read.moves, 3);
    EXPECT_EQ(read.movesPeriod, IntRange(2, 7));
    EXPECT_EQ(read.chipsCount, IntRange(1, 3));
    ASSERT_EQ(read.prefabs.size(), 2u);
    // The names must lead back to the very same registered prototypes, not to copies.
    EXPECT_EQ(read.prefabs[0].get(), pearl);
    EXPECT_EQ(read.prefabs[1].get(), stone);
}

}  // namespace
}  // namespace cascade::testing
