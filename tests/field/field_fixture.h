// A field built from a level text with a small content set, on the fixed clock.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/simple_chip.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "level/level_design.h"
#include "platform/scene/routine_host.h"
#include "platform/scene/scene.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_info.h"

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
    Routine Destroying() override {
        co_yield WaitSeconds{0.1};
    }
    int destroyReward() const override { return 3; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

inline constexpr const char* kFieldContent = R"x(<content>
  <prototype name="Slot"><part class="Slot"/></prototype>
  <prototype name="SimpleChip"><part class="SimpleChip"/></prototype>
  <prototype name="Ice"><part class="TestIce"/></prototype>
  <prototype name="Dirt"><part class="TestDirt"/></prototype>
  <prototype name="Wall"><part class="Wall"/></prototype>
  <prototype name="AntiGravitation"><part class="AntiGravitation"/></prototype>
  <prototype name="SwapRule"><part class="MatchThreeSwapRule"/></prototype>
  <prototype name="ColorCollectionGoal"><part class="ColorCollectionGoal"/></prototype>
</content>)x";

// "Level" element text with the given slots and extensions, 4 colours, 20 moves.
std::string LevelText(const std::string& size, const std::string& slots, const std::string& extensions = "",
                      const std::string& physic = "", const std::string& goals = "");
// "<slot>" with a plain chip of the given colour (100: any).
std::string ChipSlot(int x, int y, int color = 100, const std::string& more = "");

class FieldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the field of the level text and runs frames until it is built.
    void Build(const std::string& levelText);
    void Frames(int n) { scene.RunFrames(n, clock); }
    Slot* At(int x, int y) const { return Slot::HasSlot(x, y); }

    Scene scene;
    FixedClock clock;
    Content* content = nullptr;
    Project* project = nullptr;
    FieldAssistant* field = nullptr;
    LevelRule* rule = nullptr;
    std::shared_ptr<SessionInfo> session;
};

}  // namespace cascade::testing
