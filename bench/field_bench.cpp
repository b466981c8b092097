// Refilling a field: a 9x9 field with a generator on every top slot and its bottom three rows
// emptied, run on the fixed clock until every chip rests and the field is full again.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/simple_chip.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "level/level_design.h"
#include "physics/chip_physic.h"
#include "physics/slot_generator.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/project.h"
#include "session/session_info.h"
#include "support/stub_rule.h"

namespace cascade {
namespace {

// Builds a small game for each refill, steps it frame by frame and reports how long that took and
// how many frames it needed. RefillBench makes a RefillField for the chosen physic; its
// constructor sets the current rule and session, lays out slots, chips and generators, and
// announces the gravity mode last. Run then advances the scene until Settled holds. The current
// rule, the current session and the slot list are reached through static calls, and the loop keeps
// one field alive at a time, destroying it before the next is built.
constexpr int kSize = 9;
constexpr int kEmptiedRows = 3;
constexpr int kMaxFrames = 6000;

template <typename P>
P* AddPrototype(Content& content, const char* name) {
    auto node = std::make_unique<Node>(name);
    // Fetched before the move below, which leaves node null. The move changes the node's owner,
    // not its address.
    P* part = node->AddPart<P>();
    content.AddPrototype(std::move(node));
    return part;
}

class RefillField {
public:
    explicit RefillField(const std::string& physic)
        : world_(GameWorld::Options().WithName("Refill").WithSeed(11).WithContent("<content/>")) {
        Scene& scene = world_.scene();
        Content* content = &world_.content();
        FieldAssistant* field = &world_.field();
        rule_ = scene.CreateNode("Rule")->AddPart<testing::StubRule>();
        rule_->mode = PlayingMode::Gravity;
        LevelRule::SetCurrent(rule_);
        Slot* slotPrototype = AddPrototype<Slot>(*content, "Slot");
        SimpleChip* chipPrototype = AddPrototype<SimpleChip>(*content, "SimpleChip");
        SlotGenerator* generatorPrototype = AddPrototype<SlotGenerator>(*content, "SlotGenerator");

        LevelDesign design;
        design.fieldSize = {kSize, kSize};
        session_ = std::make_shared<SessionInfo>(design);
        session_->isPlaying = true;
        session_->chipPhysic = IChipPhysic::Find(physic);
        session_->colorMask = {{ItemColor::Red, ItemColor::Red},
                               {ItemColor::Green, ItemColor::Green},
                               {ItemColor::Blue, ItemColor::Blue},
                               {ItemColor::Yellow, ItemColor::Yellow},
                               {ItemColor::Purple, ItemColor::Purple}};
        SessionInfo::SetCurrent(session_);

        Node* folder = scene.CreateNode("SceneFolder");
        std::vector<SlotGenerator*> generators;
        for (int x = 0; x < kSize; ++x) {
            for (int y = 0; y < kSize; ++y) {
                Slot* slot = Content::Emit<Slot>(slotPrototype);
                slot->node()->SetParent(folder, false);
                slot->node()->SetPosition(Slot::WorldPositionOf({x, y}));
                slot->position = {x, y};
                Slot::Register(slot);
                // Rows 3 to 8 get chips, 9 x 6 = 54 of them, so a full field of 81 needs 27 more
                // from the generators.
                if (y >= kEmptiedRows) field->CreateNewContent(chipPrototype, slot, Vector3::zero(), ItemColor::Unknown);
                if (y == kSize - 1) {
                    auto* generator = Content::Emit<SlotGenerator>(generatorPrototype);
                    generator->Setup(slot);
                    generators.push_back(generator);
                }
            }
        }
        Slot::InitializeAll();
        const SlotContent record("SlotGenerator", SlotContent::Type::Modifier);
        for (SlotGenerator* g : generators) g->OnSetupByContentInfo(g->slot.get(), record);
        Project::onPlayingModeChanged().Invoke(PlayingMode::Gravity);
    }

    bool Settled() const {
        for (Slot* s : Slot::all()) {
            const IChip* c = s->chip();
            // An empty slot counts as unsettled too, so a field whose chips all rest but which
            // still has gaps keeps running.
            if (!c || c->falling || c->impuls != Vector3::zero() || c->node()->localPosition() != Vector3::zero())
                return false;
        }
        return true;
    }

    // Frames until settled, or -1 when it does not happen within kMaxFrames.
    int Run() {
        // Counting starts at 1 and the check follows the step, so the result is the number of
        // frames run: a field that settles in its first step gives 1, never 0.
        for (int frame = 1; frame <= kMaxFrames; ++frame) {
            world_.scene().Frame(FixedClock::kDefaultStep);
            if (Settled()) return frame;
        }
        return -1;
    }

private:
    // A fresh game for every refill: nothing of the previous one is left to clear.
    GameWorld world_;
    // Not owned here: the part belongs to a node of the world's scene, so the pointer is of use
    // only while world_ lives.
    LevelRule* rule_ = nullptr;
    std::shared_ptr<SessionInfo> session_;
};

void RefillBench(benchmark::State& state, const std::string& physic) {
    std::int64_t frames = 0;
    int framesPerRefill = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<RefillField>(physic);
        state.ResumeTiming();
        framesPerRefill = field->Run();
        state.PauseTiming();
        // Destroyed by hand while the timer is paused. Left to the end of the scope, the teardown
        // would be timed, because timing has resumed by then.
        field.reset();
        state.ResumeTiming();
        if (framesPerRefill < 0) {
            state.SkipWithError("the field did not settle");
            return;
        }
        // Reached only by refills that settled, so the -1 of a failed run never enters the sum.
        frames += framesPerRefill;
    }
    // The count of the last refill, not an average over all of them.
    state.counters["frames_per_refill"] = framesPerRefill;
    // The total over all refills divided by the measured time: two refills of 300 frames in 0.1 s
    // would give 6000.
    state.counters["simulated_frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_RefillStraight(benchmark::State& state) { RefillBench(state, "Straight"); }
void BM_RefillRealistic(benchmark::State& state) { RefillBench(state, "Realistic"); }

BENCHMARK(BM_RefillStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillRealistic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cascade
