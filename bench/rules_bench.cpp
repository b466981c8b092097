// The swap rule and whole levels: FindMoves on a full 9x9 field of 5 colours, one frame of a resting
// 9x9 level, and whole-level autoplay throughput.
#include <benchmark/benchmark.h>

#include "level/level_assistant.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/preferences.h"
#include "platform/random.h"
#include "rules/autoplay.h"
#include "rules/control_assistant.h"
#include "rules/match_three_swap_rule.h"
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

void BM_AutoplayLevel(benchmark::State& state) {
    std::uint64_t seed = 1;
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const AutoplayOutcome outcome = PlayLevelOnce(static_cast<int>(state.range(0)), seed++, AutoplayAgent::Best);
        simulated += outcome.simulatedSeconds;
        wall += outcome.wallSeconds;
    }
    state.counters["runs_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
}
BENCHMARK(BM_AutoplayLevel)->Arg(1)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cascade
