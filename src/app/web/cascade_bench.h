// The page's benchmark (?bench in its address): the frame of a running cascade on level 6 (9x9),
// timed in the browser the way rules_bench's BM_CascadeFrame9x9 times it on the desktop, then the
// same frames with the drawn game's work added. scripts/web-bench reads its one console line:
//
//   cascade-bench: cascadeFrame9x9 update_us=19.33 list_us=129.92 draw_us=1022.27 update_median_us=15.00
//     list_median_us=120.00 draw_median_us=480.00 frames=2000 parts=927 seed=1   (one line)
//
// update_us: the frame's update alone (no view), as BM_CascadeFrame9x9. list_us: update and draw list,
// with the game's view in the world, as render_bench's FrameAndDrawList. draw_us: that and the GL
// drawing, waited for to its end (glFinish: the browser's GPU process has drawn it). All are means per
// frame, in microseconds, over `frames` cascade frames after a warm-up; the *_median_us their medians.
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
