#include <benchmark/benchmark.h>

#include "formulas/compterm.h"
#include "formulas/payback_search.h"

namespace {

// The longest search: a payment of exactly one month's interest is never paid
// back, so every term up to the limit is tried (659 level payments), with the
// progress reported 13 times as the screen has it.
void BM_payback_search_660(benchmark::State& state) {
    double amount = 100000, rate = 0.12, payment = 1000;
    int reports = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(payment);
        const int term =
            formulas::payback_search(amount, rate, payment, [&reports](int) { ++reports; });
        benchmark::DoNotOptimize(term);
    }
    benchmark::DoNotOptimize(reports);
    state.SetItemsProcessed(state.iterations() * (formulas::kPaybackLimit - 1));
}
BENCHMARK(BM_payback_search_660);

// The term comparison table of 100,000 at 10 % paid back in 216 periods.
void BM_COMPTERM(benchmark::State& state) {
    double amount = 100000, rate = 0.10, payback = 216, payment = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(rate);
        values::Table t = formulas::COMPTERM(amount, rate, payback, payment);
        benchmark::DoNotOptimize(t.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_COMPTERM);

}  // namespace

BENCHMARK_MAIN();
