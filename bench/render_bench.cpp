// Frame cost of the drawn game: the frame's update plus building the draw list, on levels played by
// the automatic player (so chips fall and refill while it is measured), and the draw calls per frame.
#include <memory>

#include <benchmark/benchmark.h>

#include "art/art_atlas.h"
#include "platform/render/draw_list.h"
#include "platform/time/time.h"
#include "rules/ai_player.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "view/game_view.h"
#include "view/level_start.h"

namespace cascade {
namespace {

void FrameAndDrawList(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const render::Atlas atlas = art::BuildAtlas();
    GameWorld world(GameWorld::Options{}.WithSeed(5));
    GameView view(world, atlas, {540.0f, 960.0f});
    const LevelStart start = StartLevel(world, level);
    if (!start.session) {
        state.SkipWithError(start.error.c_str());
        return;
    }
    FixedClock clock;
    world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock);
    std::unique_ptr<AIPlayer> player = AIPlayer::Create(*start.session);
    if (player) start.session->rule->StartRoutine(player->Work(*start.session));
    render::DrawList list;
    std::size_t calls = 0, frames = 0;
    for (auto _ : state) {
        world.scene().Frame(clock.NextFrameDelta());
        view.BuildDrawList(list);
        calls += list.drawCalls();
        ++frames;
        benchmark::DoNotOptimize(list.vertices.data());
        if (!start.session->rule || !start.session->rule->sessionRunning()) break;
    }
    state.counters["draw_calls"] = frames ? static_cast<double>(calls) / static_cast<double>(frames) : 0.0;
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
// Level 6 is 9 x 9 with walls, level 7 the largest field (10 x 10).
BENCHMARK(FrameAndDrawList)->Arg(6)->Arg(7)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cascade
