// Frame cost of the drawn game: the frame's update plus building the draw list, on levels played by
// the automatic player (so chips fall and refill while it is measured), and the draw calls per frame.
#include <iterator>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "art/art_atlas.h"
#include "bombs/particle_effect.h"
#include "content/effect.h"
#include "core/content.h"
#include "core/side.h"
#include "field/slot.h"
#include "platform/render/draw_list.h"
#include "platform/scene/handle.h"
#include "platform/time/time.h"
#include "rules/ai_player.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "platform/scene/node.h"
#include "ui/toolkit/rect_transform.h"
#include "view/game_view.h"
#include "view/interface_view.h"
#include "view/level_start.h"
#include "map/level_map.h"
#include "map/map_view.h"
#include "platform/prefs/memory_store.h"
#include "profile/current_user.h"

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
// Level 6 is 9 x 9 with walls, level 7 the largest field (10 x 10), level 31 every kind of blocker
// surface (ice, dirt layers, water) rebuilt as they break and spread.
BENCHMARK(FrameAndDrawList)->Arg(6)->Arg(7)->Arg(31)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The field page during the cascades of level 6, with the top bar (goal panel, score gauge and its
// stars, the climbing score, hearts) shown (1) or hidden (0): the frame's update, the bar's layout
// and the whole draw list, so the difference is what the interface costs a frame.
// Arg 0: the field alone; 1: with the top bar; 2: with the bar and the pages (the pause button), as
// the window draws it.
void FieldPageCascade(benchmark::State& state) {
    const bool withBar = state.range(0) != 0;
    const render::Atlas atlas = art::BuildAtlas();
    GameWorld world(GameWorld::Options{}.WithSeed(5));
    GameView view(world, atlas, {540.0f, 960.0f});
    std::unique_ptr<InterfaceView> pages;
    if (state.range(0) == 2) {
        pages = std::make_unique<InterfaceView>(world, atlas, "Field");
        view.SkipInScene(pages->root());
    }
    const LevelStart start = StartLevel(world, 6);
    if (!start.session) {
        state.SkipWithError(start.error.c_str());
        return;
    }
    FixedClock clock;
    world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock);
    render::DrawList list;
    view.BuildDrawList(list);
    if (!withBar && view.canvas()) view.canvas()->node()->SetActive(false);
    std::unique_ptr<AIPlayer> player = AIPlayer::Create(*start.session);
    if (player) start.session->rule->StartRoutine(player->Work(*start.session));
    std::size_t calls = 0, frames = 0, texts = 0;
    for (auto _ : state) {
        world.scene().Frame(clock.NextFrameDelta());
        if (!withBar && view.canvas()) view.canvas()->node()->SetActive(false);
        view.BuildDrawList(list);
        if (pages) pages->Draw(view.Camera(), list);
        calls += list.drawCalls();
        texts += list.texts.size();
        ++frames;
        benchmark::DoNotOptimize(list.vertices.data());
        if (!start.session->rule || !start.session->rule->sessionRunning()) break;
    }
    state.counters["draw_calls"] = frames ? static_cast<double>(calls) / static_cast<double>(frames) : 0.0;
    state.counters["texts"] = frames ? static_cast<double>(texts) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(FieldPageCascade)->Arg(0)->Arg(1)->Arg(2)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same frame with blasts going off over the resting 10 x 10 field: two 3x3 blasts, a cross of ray
// lines, the two-ring mix's shock ring, a dynamite's fireball and a rocket's landing, set off again
// again as soon as each has ended, so every measured frame draws a couple of hundred particles.
void FrameWithBlasts(benchmark::State& state) {
    const render::Atlas atlas = art::BuildAtlas();
    GameWorld world(GameWorld::Options{}.WithSeed(5));
    GameView view(world, atlas, {540.0f, 960.0f});
    const LevelStart start = StartLevel(world, 7);
    if (!start.session) {
        state.SkipWithError(start.error.c_str());
        return;
    }
    FixedClock clock;
    world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock);
    struct Blast {
        const char* effect;
        int x, y;
    };
    const Blast blasts[] = {{"BombBlast", 2, 2}, {"BombBlast", 7, 6}, {"RayLines", 4, 4},
                            {"BigBlast", 5, 7}, {"DynamiteBlast", 2, 7}, {"RocketImpact", 7, 2}};
    // One effect per blast at a time: each goes off again once its last one has ended.
    std::vector<Handle<IEffect>> playing(std::size(blasts));
    const auto setOff = [&](const Blast& b, Handle<IEffect>& slotEffect) {
        const Slot* slot = Slot::HasSlot(b.x, b.y);
        IEffect* effect = IEffect::Emit(Content::GetPrefab(b.effect), slot ? slot->node()->position() : Vector3{});
        if (!effect) return;
        if (auto* lines = dynamic_cast<LineExplosionEffect*>(effect))
            lines->SetSides({Side::Top, Side::Right, Side::Bottom, Side::Left});
        effect->Repaint(ItemColor::Blue);
        effect->Play();
        slotEffect = Handle<IEffect>(effect);
    };
    render::DrawList list;
    std::size_t calls = 0, frames = 0, particles = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < playing.size(); ++i)
            if (!playing[i]) setOff(blasts[i], playing[i]);
        world.scene().Frame(clock.NextFrameDelta());
        view.BuildDrawList(list);
        calls += list.drawCalls();
        particles += static_cast<std::size_t>(list.particles);
        ++frames;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    const auto perFrame = [&](std::size_t n) { return frames ? static_cast<double>(n) / static_cast<double>(frames) : 0.0; };
    state.counters["draw_calls"] = perFrame(calls);
    state.counters["particles"] = perFrame(particles);
}
BENCHMARK(FrameWithBlasts)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The level map scrolling with inertia: a fling every two seconds, up or down in turn, so locations
// are attached and dropped while it is measured (a player half way, at level 15).
void MapScrollWithInertia(benchmark::State& state) {
    const render::Atlas atlas = art::BuildAtlas();
    GameWorld world(GameWorld::Options{}.WithSeed(5).WithStore(std::make_shared<MemoryStore>()));
    for (int level = 1; level < 15; ++level)
        CurrentUser::main()->UpdateLevelStatistic(level, [](auto& s) { s.bestScore = 100; });
    MapView view(world, atlas, {540.0f, 960.0f});
    // The map page as the window draws it: with the lives and the settings button over it.
    InterfaceView pages(world, atlas, "LevelList");
    view.SkipInScene(pages.root());
    LevelMapDisplayer& map = *view.displayer();
    FixedClock clock;
    render::DrawList list;
    std::size_t calls = 0, frames = 0;
    float direction = -1.0f;
    for (auto _ : state) {
        // A fling of 30 pixels in one frame: the drag begins a frame before it moves.
        if (frames % 120 == 0) map.BeginDrag();
        if (frames % 120 == 1) {
            map.DragBy({0.0f, 30.0f * direction});
            map.EndDrag();
            direction = -direction;
        }
        world.scene().Frame(clock.NextFrameDelta());
        view.BuildDrawList(list);
        pages.Draw(view.Camera(), list);
        calls += list.drawCalls();
        ++frames;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["draw_calls"] = frames ? static_cast<double>(calls) / static_cast<double>(frames) : 0.0;
    state.counters["locations"] = static_cast<double>(map.locationsList.size());
}
BENCHMARK(MapScrollWithInertia)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cascade
