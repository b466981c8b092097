#include "app/web/cascade_bench.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "art/art_atlas.h"
#include "platform/render/draw_list.h"
#include "platform/render/gles_renderer.h"
#include "platform/scene/scene.h"
#include "platform/window/window.h"
#include "rules/played_level.h"
#include "session/game_world.h"
#include "view/game_view.h"
#include "view/level_shot.h"

namespace cascade {
namespace {

// In the browser the steady clock is performance.now() (via emscripten_get_now), which the browser
// rounds to steps of several microseconds (scripts/web-bench prints them): a cascade frame's update
// is a step or two, so only the mean over many frames tells it.
using WallClock = std::chrono::steady_clock;

double Microseconds(WallClock::time_point from, WallClock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// A bound on the frames asked for, so a mistyped address cannot keep the page busy for hours.
constexpr int kMaxFrames = 100000;

// The first frames run while the browser still compiles the module's optimised code.
int WarmUpFrames(int frames) { return std::min(200, frames); }

LevelDesign Level6() { return ShippedDesign(6); }

// Times per frame, for their mean (as the desktop's benchmarks report) and their median (which the
// GPU process's stalls on a busy machine move far less).
struct Samples {
    std::vector<double> us;
    double Mean() const {
        return us.empty() ? 0.0 : std::accumulate(us.begin(), us.end(), 0.0) / static_cast<double>(us.size());
    }
    double Median() {
        if (us.empty()) return 0.0;
        auto middle = us.begin() + static_cast<std::ptrdiff_t>(us.size() / 2);
        std::nth_element(us.begin(), middle, us.end());
        return *middle;
    }
};

}  // namespace

void RunCascadeBench(const CascadeBenchOptions& options) {
    const int frames = std::clamp(options.frames, 1, kMaxFrames);

    // The update alone, in a world with no view: what the desktop's BM_CascadeFrame9x9 times.
    Samples update;
    double parts = 0.0;
    {
        PlayedLevel level(Level6, options.seed);
        for (int i = 0; i < WarmUpFrames(frames); ++i) {
            level.RunUpToCascade();
            level.Frame();
        }
        for (int i = 0; i < frames; ++i) {
            level.RunUpToCascade();
            const WallClock::time_point start = WallClock::now();
            level.Frame();
            update.us.push_back(Microseconds(start, WallClock::now()));
            parts += static_cast<double>(level.scene().partCount());
        }
    }

    // The drawn game: a view made in every new world before its level starts, its draw list and the
    // draw calls on the page's canvas.
    Window window{WindowOptions{}};
    const render::Atlas atlas = art::BuildAtlas();
    render::GlesRenderer renderer(atlas.GetImage(), GameRendererOptions(atlas));
    std::unique_ptr<GameView> view;
    render::DrawList list;
    Samples listed, drawn;
    {
        PlayedLevel level(Level6, options.seed, [&](GameWorld& world) {
            view = std::make_unique<GameView>(world, atlas, window.drawableSize());
        });
        for (int i = 0; i < WarmUpFrames(frames) + frames; ++i) {
            level.RunUpToCascade();
            const WallClock::time_point start = WallClock::now();
            level.Frame();
            view->BuildDrawList(list);
            const WallClock::time_point built = WallClock::now();
            renderer.Render(list);
            // Drawn to the end: unfinished calls would pile up in the browser's GPU process and be
            // paid for by whichever later frame finds its queue full.
            renderer.Finish();
            const WallClock::time_point end = WallClock::now();
            if (i < WarmUpFrames(frames)) continue;
            listed.us.push_back(Microseconds(start, built));
            drawn.us.push_back(Microseconds(start, end));
        }
        view.reset();
    }

    const std::string line = fmt::format(
        "cascade-bench: cascadeFrame9x9 update_us={:.2f} list_us={:.2f} draw_us={:.2f} "
        "update_median_us={:.2f} list_median_us={:.2f} draw_median_us={:.2f} frames={} parts={:.0f} seed={}",
        update.Mean(), listed.Mean(), drawn.Mean(), update.Median(), listed.Median(), drawn.Median(), frames,
        parts / frames, options.seed);
    // Straight to the console (Module.print), whatever the log's level.
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace cascade
