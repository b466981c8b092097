// The page's benchmark (?bench in its address): the frame of a running cascade on level 6 (9x9),
// timed in the browser the way rules_bench's BM_CascadeFrame9x9 times it on the desktop, then the
// same frames with the drawn game's work added. scripts/web-bench reads its one console line:
//
//   cascade-bench: cascadeFrame9x9 update_us=9.1 list_us=60.2 draw_us=250.3 frames=2000 parts=950 seed=1
//
// update_us: the frame's update alone (no view), as BM_CascadeFrame9x9. list_us: update and draw list,
// with the game's view in the world, as render_bench's FrameAndDrawList. draw_us: that and the GL
// draw calls (their issue: the browser draws them behind the call). All are means per frame, in
// microseconds, over `frames` cascade frames after a warm-up.
#pragma once

#include <cstdint>

namespace cascade {

struct CascadeBenchOptions {
    int frames = 2000;  // at most 100 000
    std::uint64_t seed = 1;
};

// Runs both measurements and prints the line. Throws WindowError or render::RendererError when the
// canvas gives no GL context.
void RunCascadeBench(const CascadeBenchOptions& options);

}  // namespace cascade
