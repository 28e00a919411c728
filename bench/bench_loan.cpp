/*
 * Times the building of a 900-row schedule and a single level-payment calculation; the schedule's
 * payment is worked out before its timed loop.
 */
#include <benchmark/benchmark.h>

#include "formulas/amortize.h"
#include "formulas/formulas.h"

namespace {

// The longest schedule the entry forms allow.
void BM_AMORTIZE_900(benchmark::State& state) {
    const values::Date first = *values::Date::from_ymd(2024, 1, 29);
    const double payment = formulas::PMTAMT(100000, 0.08, 900);
    for (auto _ : state) {
        formulas::ScheduleFields f{payment, false, 0, 0, 0, 0};
        values::Schedule t = formulas::AMORTIZE(f, first, 100000, 0.08, 900);
        benchmark::DoNotOptimize(t.rows().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 900);
}
BENCHMARK(BM_AMORTIZE_900);

void BM_PMTAMT(benchmark::State& state) {
    double amount = 100000;
    double rate = 0.08;
    double term = 360;
    for (auto _ : state) {
        // Makes the compiler treat the input as unknown in each iteration, so the payment cannot
        // be folded into a constant or moved out of the loop.
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(term);
        benchmark::DoNotOptimize(formulas::PMTAMT(amount, rate, term));
    }
}
BENCHMARK(BM_PMTAMT);

}  // namespace

BENCHMARK_MAIN();
