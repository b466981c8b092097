// Cost of painting the game's pictures at start-up: the whole atlas, one chip, and the canvas's basic
// operations (an anti-aliased fill, a gradient fill, a stroke, a blur).
#include <benchmark/benchmark.h>

#include "art/art_atlas.h"
#include "art/picture_catalog.h"
#include "art/picture_names.h"
#include "platform/render/blur.h"
#include "platform/render/canvas.h"

namespace cascade {
namespace {

using render::Canvas;
using render::Image;
using render::Paint;
using render::Path;

// Whatever can be made beforehand, such as a picture's spec, the image or the path, is made before
// the loop, so that mostly the painting is timed. The fills and the stroke draw again and again on
// one image without clearing it, while the blur starts each pass from a fresh copy. Results that
// nothing reads go through DoNotOptimize, so the compiler can't drop the work.
void BM_BuildAtlas(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(art::BuildAtlas());
}
BENCHMARK(BM_BuildAtlas)->Unit(benchmark::kMillisecond);

void BM_PaintPicture(benchmark::State& state, std::string_view name) {
    // Looked up once, outside the timed loop. The name has to be in the catalogue, since the
    // result is dereferenced straight away.
    const art::PictureSpec& spec = *art::FindPicture(name);
    for (auto _ : state) benchmark::DoNotOptimize(art::PaintPicture(spec));
}
BENCHMARK_CAPTURE(BM_PaintPicture, chip_purple, art::names::kChipPurple)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintPicture, chip_green, art::names::kChipGreen)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintPicture, border_strip, art::names::kBorderTop)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintPicture, hint_ring, art::names::kHint)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintPicture, ui_gauge_ring, art::names::kUiGaugeRing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintPicture, ui_panel, art::names::kUiPanel)->Unit(benchmark::kMicrosecond);

void BM_FillCircleSolid(benchmark::State& state) {
    Image image(128, 128);
    Canvas canvas(image);
    const Path circle = Path().AddCircle({64, 64}, 56);
    for (auto _ : state) canvas.Fill(circle, Paint::Solid({1, 0, 0, 0.5f}));
}
BENCHMARK(BM_FillCircleSolid)->Unit(benchmark::kMicrosecond);

void BM_FillCircleRadialGradient(benchmark::State& state) {
    Image image(128, 128);
    Canvas canvas(image);
    const Path circle = Path().AddCircle({64, 64}, 56);
    // The circle's farthest point from the gradient's centre is about 33.9 + 56 = 89.9 away, just
    // under the radius of 90, so the fill uses nearly the whole ramp without running past its end.
    const Paint paint = Paint::Radial({40, 40}, 90, {{0, Color::white()}, {1, Color::black()}});
    for (auto _ : state) canvas.Fill(circle, paint);
}
BENCHMARK(BM_FillCircleRadialGradient)->Unit(benchmark::kMicrosecond);

void BM_StrokeCircle(benchmark::State& state) {
    Image image(128, 128);
    Canvas canvas(image);
    const Path circle = Path().AddCircle({64, 64}, 56);
    for (auto _ : state) canvas.Stroke(circle, Paint::Solid({0, 0, 0, 0.5f}), 6.0f);
}
BENCHMARK(BM_StrokeCircle)->Unit(benchmark::kMicrosecond);

void BM_Blur(benchmark::State& state) {
    Image image(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    // At 128 the disc has radius 42.7 around (64, 64), which leaves about 21 pixels clear on each
    // side for the blur to spread into.
    Canvas(image).Fill(
        Path().AddCircle({state.range(0) / 2.0f, state.range(0) / 2.0f}, state.range(0) / 3.0f),
        Paint::Solid(Color::black()));
    for (auto _ : state) {
        // The blur works in place, so without a copy each pass would blur the previous result
        // further. The copying is part of the measured time.
        Image copy = image;
        render::GaussianBlur(copy, 4.0f);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Blur)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cascade
