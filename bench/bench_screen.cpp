// Hot paths of the screen layer: drawing a framed box, the whole-screen save
// slot, and formatting numbers with and without a picture.
#include <benchmark/benchmark.h>

#include "screen/cp437.h"
#include "values/number_format.h"
#include "screen/screen.h"

namespace {

void BM_DoubleBox(benchmark::State& state) {
    screen::Screen s;
    // The eight characters go clockwise round the frame from the top left corner.
    const std::string border = screen::cp437("╔═╗║╝═╚║");
    for (auto _ : state) {
        s.box(4, 5, 15, 75, border, 0x1E, ' ');
        benchmark::DoNotOptimize(s.at(4, 5));
    }
}
BENCHMARK(BM_DoubleBox);

void BM_SaveRestore(benchmark::State& state) {
    screen::Screen s;
    for (auto _ : state) {
        s.save();
        s.restore();
        benchmark::DoNotOptimize(s.at(0, 0));
    }
}
BENCHMARK(BM_SaveRestore);

void BM_ShadowRect(benchmark::State& state) {
    screen::Screen s;
    for (auto _ : state) {
        // The same rectangle is read, recoloured and written back; only the attributes change, the
        // characters stay.
        auto cells = s.read_rect(7, 21, 21, 60);
        for (auto& c : cells) c.attr = 8;
        s.write_rect(7, 21, 21, 60, cells);
    }
}
BENCHMARK(BM_ShadowRect);

void BM_TransformPicture(benchmark::State& state) {
    double v = 164155.2506;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values::transform(v, "@B 99,999,999,999.99"));
        // A cent more each pass gives the picture a new value to format.
        v += 0.01;
    }
}
BENCHMARK(BM_TransformPicture);

void BM_StrFixedWidth(benchmark::State& state) {
    double v = 99932.90;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values::str(v, 11, 2));
        // The value falls below zero after some 270,000 passes, so a long run times negative
        // numbers as well.
        v -= 0.37;
    }
}
BENCHMARK(BM_StrFixedWidth);

}  // namespace

BENCHMARK_MAIN();
