// The swap rule and whole levels: FindMoves on a full 9x9 field of 5 colours, one frame of a resting
// 9x9 level, one frame of a running cascade (9x9 and 12x12), the frame that builds a 12x12 field, and
// whole-level autoplay throughput, as shipped and with the swap rule's bomb tables filled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "core/content.h"
#include "field/field_assistant.h"
#include "level/level_assistant.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/preferences.h"
#include "platform/random.h"
#include "rules/autoplay.h"
#include "platform/scene/routine_host.h"
#include "rules/control_assistant.h"
#include "rules/match_three_swap_rule.h"
#include "rules/played_level.h"
#include "session/game_world.h"
#include "session/session_assistant.h"
#include "session/session_info.h"

namespace cascade {
namespace {

// Level 6 of the shipped list: 9x9, five colours. Started and run until it waits for a move.
struct RestingLevel {
    GameWorld world{GameWorld::Options().WithName("Bench").WithSeed(5)};
    Scene& scene = world.scene();
    FixedClock clock;
    std::shared_ptr<SessionInfo> session;

    RestingLevel() {
        auto* sessions = &world.sessions();
        LevelAssistant::SelectDesign(6, true);
        session = std::make_shared<SessionInfo>(*LevelDesign::selected());
        sessions->StartSession(session, 0);
        scene.RunUntil([&] { return session->rule && session->rule->GetMode() == PlayingMode::Wait; }, 60 * 60, clock);
    }
    MatchThreeSwapRule* rule() { return dynamic_cast<MatchThreeSwapRule*>(session->rule.get()); }
};

void BM_FindMoves9x9(benchmark::State& state) {
    RestingLevel level;
    std::size_t moves = 0;
    for (auto _ : state) {
        const auto found = level.rule()->FindMoves();
        moves = found.size();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_FindMoves9x9);

void BM_RestingFrame9x9(benchmark::State& state) {
    RestingLevel level;
    for (auto _ : state) level.scene.Frame(level.clock.NextFrameDelta());
    state.counters["parts"] = static_cast<double>(level.scene.partCount());
    state.counters["routines"] = static_cast<double>(level.scene.routines().runningCount());
}
BENCHMARK(BM_RestingFrame9x9);

// Level 6's settings (five colours, realistic falls, a generator on every top slot) on a full 12x12
// field; no shipped level is that large.
LevelDesign Design12x12() {
    constexpr int kSize = 12;
    std::string slots;
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y)
            slots += fmt::format(
                R"x(<slot position="({}, {})"><c name="SimpleChip" type="0">)x"
                R"x(<p name="color" value="0" color="100"/></c>{}</slot>)x",
                x, y, y == kSize - 1 ? R"x(<c name="SlotGenerator" type="2"/>)x" : "");
    const std::string text = fmt::format(
        R"x(<Level type="MatchThreeSwapRule" bonus="AutoPlayBonus" number="6" deep="0" deepHeight="12" )x"
        R"x(color="5" r_colors="1" size="({0}, {0})" star1="390" star2="780" star3="1300" moves="40" path="" )x"
        R"x(physic="Realistic" mask="">)x"
        R"x(<parameters/><goals><goal type="ColorCollectionGoal"><param name="count" value="3" color="100"/>)x"
        R"x(<param name="count_0" value="40" color="100"/><param name="count_1" value="40" color="100"/>)x"
        R"x(<param name="count_2" value="40" color="100"/></goal></goals><extensions/><slots>{1}</slots></Level>)x",
        kSize, slots);
    return LevelDesign::LoadFromText(text, "bench 12x12");
}

// One frame (updates and routines) while chips fall, generators refill and matches resolve; the
// frames between, in which the level waits for a move or starts anew, are not timed.
void CascadeFrameBench(benchmark::State& state, std::function<LevelDesign()> design) {
    PlayedLevel level(std::move(design));
    double parts = 0.0;
    double routines = 0.0;
    for (auto _ : state) {
        level.RunUpToCascade();
        const auto start = std::chrono::steady_clock::now();
        level.Frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        parts += static_cast<double>(level.scene().partCount());
        routines += static_cast<double>(level.scene().routines().runningCount());
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["parts"] = parts / n;
    state.counters["routines"] = routines / n;
}

void BM_CascadeFrame9x9(benchmark::State& state) {
    CascadeFrameBench(state, [] { return ShippedDesign(6); });
}
BENCHMARK(BM_CascadeFrame9x9)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CascadeFrame12x12(benchmark::State& state) { CascadeFrameBench(state, Design12x12); }
BENCHMARK(BM_CascadeFrame12x12)->UseManualTime()->Unit(benchmark::kMicrosecond);

Routine DriveToEnd(Routine inner, const Scene& scene, bool& done) {
    while (inner.Step(scene.time())) co_yield NextFrame{};
    done = true;
}

// The field builder on the 12x12 level: from its start until the field stands, within its frame
// budget (on the fixed clock the budget lets one frame build it all).
void BM_BuildField12x12(benchmark::State& state) {
    GameWorld world(GameWorld::Options().WithName("Bench"));
    Scene& scene = world.scene();
    FixedClock clock;
    auto session = std::make_shared<SessionInfo>(Design12x12());
    SessionInfo::SetCurrent(session);
    RoutineHost* host = scene.CreateNode("Builder")->AddPart<RoutineHost>();
    std::int64_t frames = 0;
    for (auto _ : state) {
        bool done = false;
        const std::int64_t first = scene.time().frameCount;
        host->StartRoutine(DriveToEnd(world.field().CreateField(), scene, done));
        while (!done) scene.Frame(clock.NextFrameDelta());
        frames = scene.time().frameCount - first;
        state.PauseTiming();
        world.field().RemoveField();
        scene.Frame(clock.NextFrameDelta());
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["slots"] = static_cast<double>(session->design().slots.size());
}
BENCHMARK(BM_BuildField12x12)->Unit(benchmark::kMicrosecond);

// Whole games of a shipped level, seed after seed; the bomb figures say how many bombs each game
// made, set off and mixed. Level 20 places every kind of bomb and is the heaviest in bombs; 28 (lava
// and ice spreading), 29 (rivers and water) and 31 (every blocker) run end-of-move reactions.
void AutoplayBench(benchmark::State& state, const std::function<void(GameWorld&)>& prepare) {
    std::uint64_t seed = 1;
    double simulated = 0.0;
    double wall = 0.0;
    double made = 0.0, exploded = 0.0, mixes = 0.0;
    for (auto _ : state) {
        const AutoplayOutcome outcome =
            PlayLevelOnce(static_cast<int>(state.range(0)), seed++, AutoplayAgent::Best, {}, prepare);
        simulated += outcome.simulatedSeconds;
        wall += outcome.wallSeconds;
        made += outcome.bombsMade;
        exploded += outcome.bombsExploded;
        mixes += outcome.bombMixes;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["runs_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["bombs_made"] = made / runs;
    state.counters["bombs_exploded"] = exploded / runs;
    state.counters["mixes"] = mixes / runs;
}

void BM_AutoplayLevel(benchmark::State& state) { AutoplayBench(state, {}); }
BENCHMARK(BM_AutoplayLevel)->Arg(1)->Arg(6)->Arg(7)->Arg(10)->Arg(11)->Arg(16)->Arg(20)->Arg(28)->Arg(29)->Arg(31)->Unit(benchmark::kMillisecond);


}  // namespace
}  // namespace cascade
