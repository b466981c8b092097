// FieldFixture: a field built from a level text by the field builder, in a world of a small content
// set (slot, plain chip, ice, dirt, walls, the swap rule and a colour goal). Fixtures with content of
// their own pass it to the protected constructor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/simple_chip.h"
#include "field/slot.h"
#include "level/level_design.h"
#include "rules/level_rule.h"
#include "session/session_info.h"
#include "support/level_text.h"
#include "support/world_fixture.h"

namespace cascade::testing {

// A blocker that holds a chip and takes one hit.
class TestIce : public IBlock, public IDestroyable {
    CASCADE_PART(TestIce)
public:
    bool CanItContainChip() const override { return true; }
    Routine Destroying() override { co_yield NextFrame{}; }
    int destroyReward() const override { return 1; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

// A modifier with layers.
class TestDirt : public ISlotModifier, public ILayered, public IDestroyable {
    CASCADE_PART(TestDirt)
public:
    int layers = 3;
    std::vector<int> changes;
    int GetLayerCount() const override { return 3; }
    int layer() const override { return layers; }
    void SetLayer(int l) override { layers = l; }
    void OnChangeLayer(int l) override { changes.push_back(l); }
    int destroyLayerReward() const override { return 0; }
    Routine Destroying() override { co_yield WaitSeconds{0.1}; }
    int destroyReward() const override { return 3; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

extern const char* const kFieldContent;

class FieldFixture : public WorldFixture {
protected:
    FieldFixture() : FieldFixture(kFieldContent, 0, "field-test.xml") {}
    FieldFixture(const char* contentText, std::uint64_t seed, const char* contentName);

    // Builds the field of the level text and runs frames until it is built.
    void Build(const std::string& levelText);

    LevelRule* rule = nullptr;
    std::shared_ptr<SessionInfo> session;
};

}  // namespace cascade::testing
