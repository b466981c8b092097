// PhysicsFixture: a tiny hand-built field for the falling and generation tests — a world whose registry
// holds slot, chip, block and generator prototypes made in code, a playing session and a stub rule in
// Gravity.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/simple_chip.h"
#include "content/slot_piece.h"
#include "physics/chip_physic.h"
#include "physics/generated.h"
#include "physics/slot_generator.h"
#include "rules/level_rule.h"
#include "session/session_info.h"
#include "support/world_fixture.h"

namespace cascade::testing {

// A blocker that holds no chip.
class TestBlock : public IBlock {
    CASCADE_PART(TestBlock)
public:
    bool CanItContainChip() const override { return false; }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

// A plain chip that counts its landings.
class CountingChip : public SimpleChip {
    CASCADE_PART(CountingChip)
public:
    int lands = 0;
    void OnLand() override {
        ++lands;
        SimpleChip::OnLand();
    }
};

// A chip whose "being destroyed" state the test sets.
class DyingChip : public IChip, public IDestroyable {
    CASCADE_PART(DyingChip)
public:
    bool dying = false;
    Routine Destroying() override { co_return; }
    int destroyReward() const override { return 1; }
    bool destroying() const override { return dying; }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

// Kinds a generator may produce besides plain chips.
class ProbabilityKind : public IChip, public IGeneratedWithProbability {
    CASCADE_PART(ProbabilityKind)
public:
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

class ConditionKind : public IChip, public IGeneratedWithCondition {
    CASCADE_PART(ConditionKind)
public:
    // Whether the running game's kinds may be generated, and how often one was asked.
    static bool& allowed();
    static int& asked();
    bool GenerationCondition() const override {
        ++asked();
        return allowed();
    }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

// Members are public so table-driven cases can change the field through lambdas.
class PhysicsFixture : public WorldFixture {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    PhysicsFixture();
    using WorldFixture::At;

    // Registers a prototype with one part of class P; returns the part.
    template <typename P>
    P* AddPrototype(const std::string& name) {
        auto node = std::make_unique<Node>(name);
        P* part = node->AddPart<P>();
        content->AddPrototype(std::move(node));
        SlotGenerator::ResetContent();
        return part;
    }

    // Builds the field from rows, the top row first:
    //   ' ' no slot   '.' empty slot   'o' resting plain chip   'f' plain chip marked falling
    //   '#' blocked slot   'G' empty slot with a generator (not started)   'g' generator over a chip
    void Build(const std::vector<std::string>& rows);
    IChip* AddChip(Slot* slot, ItemColor color = ItemColor::Red, const ISlotContent* prototype = nullptr);
    void AddBlock(Slot* slot);
    SlotGenerator* AddGenerator(Slot* slot);
    void UsePhysic(const std::string& name);

    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) scene.Frame(dt);
    }
    // Every chip of the field rests at its centre without a push.
    bool AllResting() const;
    // Frames until AllResting (after at least one frame); false when it did not happen in time.
    bool RunUntilResting(int maxFrames, float dt = kFrame);

    LevelRule* rule = nullptr;
    std::shared_ptr<SessionInfo> session;
    Slot* slotPrototype = nullptr;
    CountingChip* chipPrototype = nullptr;
    TestBlock* blockPrototype = nullptr;
    SlotGenerator* generatorPrototype = nullptr;
    Node* folder = nullptr;
};

}  // namespace cascade::testing
