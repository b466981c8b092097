/*
 * Builds a small chip field from rows of text and steps its scene until the chips settle. The
 * constructor makes the rule, the folder and the prototypes once; Build then sets a new session
 * and clones the slot, chip, block and generator prototypes cell by cell. Its helpers AddChip,
 * AddBlock and AddGenerator can also change the field afterwards. Call Build before UsePhysic,
 * which writes into the session that Build creates.
 */
#include "physics_fixture.h"

#include "platform/scene/world_state.h"
#include "support/stub_rule.h"

namespace cascade::testing {

CASCADE_REGISTER_PART(TestBlock, IBlock, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(CountingChip, SimpleChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(DyingChip, IChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(ProbabilityKind, IChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(ConditionKind, IChip, CASCADE_NO_FIELDS)

namespace {
// Generation is refused until a test sets allowed to true through the reference
// ConditionKind::allowed returns.
struct ConditionAnswers {
    bool allowed = false;
    int asked = 0;
};
}  // namespace

bool& ConditionKind::allowed() { return WorldState::Of<ConditionAnswers>().allowed; }
int& ConditionKind::asked() { return WorldState::Of<ConditionAnswers>().asked; }

PhysicsFixture::PhysicsFixture() : WorldFixture(TestWorld("<content/>", 7)) {
    rule = scene.CreateNode("Rule")->AddPart<StubRule>();
    rule->mode = PlayingMode::Gravity;
    LevelRule::SetCurrent(rule);
    folder = scene.CreateNode("SceneFolder");

    slotPrototype = AddPrototype<Slot>("Slot");
    // The plain chip comes first, so it is the registry's first SimpleChip.
    chipPrototype = AddPrototype<CountingChip>("SimpleChip");
    blockPrototype = AddPrototype<TestBlock>("Block");
    generatorPrototype = AddPrototype<SlotGenerator>("SlotGenerator");
}

void PhysicsFixture::Build(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    int width = 0;
    // The longest row sets the width; a shorter row simply has no slots at its right end.
    for (const std::string& r : rows) width = std::max(width, static_cast<int>(r.size()));

    LevelDesign design;
    design.fieldSize = {width, height};
    session = std::make_shared<SessionInfo>(design);
    session->isPlaying = true;
    session->chipPhysic = IChipPhysic::defaultPhysic();
    session->colorMask = {{ItemColor::Red, ItemColor::Red},
                          {ItemColor::Green, ItemColor::Green},
                          {ItemColor::Blue, ItemColor::Blue},
                          {ItemColor::Yellow, ItemColor::Yellow}};
    SessionInfo::SetCurrent(session);

    // Slots are listed statically, so those of an earlier Build must go before new ones register.
    Slot::ClearAll();
    for (int row = 0; row < height; ++row) {
        // Rows come top first while y grows upwards: of three rows, row 0 gets y = 2 and row 2
        // gets y = 0.
        const int y = height - 1 - row;
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
            const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            if (c == ' ') continue;
            Slot* slot = Content::Emit<Slot>(slotPrototype);
            slot->node()->SetParent(folder, false);
            slot->node()->SetPosition(Slot::WorldPositionOf({x, y}));
            slot->position = {x, y};
            Slot::Register(slot);
            if (c == 'o' || c == 'f' || c == 'g') AddChip(slot)->falling = (c == 'f');
            if (c == '#') AddBlock(slot);
            if (c == 'G' || c == 'g') AddGenerator(slot);
        }
    }
    Slot::InitializeAll();
}

IChip* PhysicsFixture::AddChip(Slot* slot, ItemColor color, const ISlotContent* prototype) {
    // Without a prototype the plain chip is used. A prototype that is not an IChip makes the cast
    // null, which fails the test but does not stop it.
    auto* chip = dynamic_cast<IChip*>(field->CreateNewContent(prototype ? prototype : chipPrototype, slot, Vector3::zero(), color));
    EXPECT_NE(chip, nullptr);
    return chip;
}

void PhysicsFixture::AddBlock(Slot* slot) { Content::Emit<ISlotContent>(blockPrototype)->Setup(slot); }

SlotGenerator* PhysicsFixture::AddGenerator(Slot* slot) {
    auto* generator = Content::Emit<SlotGenerator>(generatorPrototype);
    generator->Setup(slot);
    return generator;
}

void PhysicsFixture::UsePhysic(const std::string& name) {
    session->chipPhysic = IChipPhysic::Find(name);
    session->chipPhysic->Initialize();
}

bool PhysicsFixture::AllResting() const {
    for (Slot* s : Slot::all()) {
        // Slots without a chip are skipped, so a field with no chips counts as resting.
        const IChip* c = s->chip();
        if (!c) continue;
        if (c->falling || c->impuls != Vector3::zero() || c->node()->localPosition() != Vector3::zero()) return false;
    }
    return true;
}

bool PhysicsFixture::RunUntilResting(int maxFrames, float dt) {
    // The check follows the step, so a maxFrames of 0 returns false even for a resting field.
    for (int i = 0; i < maxFrames; ++i) {
        scene.Frame(dt);
        if (AllResting()) return true;
    }
    return false;
}

}  // namespace cascade::testing
