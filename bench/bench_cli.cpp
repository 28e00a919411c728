// The command line's work without the process around it: the 360-row
// schedule written as CSV (computed and written, and written alone), and the
// 9 x 10 comparison grid.
#include <benchmark/benchmark.h>

#include "cli/compare.h"
#include "cli/formats.h"
#include "cli/payment.h"

namespace {

cli::PaymentInput schedule_input() {
    return {.amount = 100000,
            .rate = 8,
            .term = 360,
            .first = *values::Date::from_ymd(2024, 2, 1),
            .schedule = true};
}

// `pelverin payment ... --schedule --format csv`: the schedule built and written.
void BM_ScheduleCsv(benchmark::State& state) {
    const auto in = schedule_input();
    for (auto _ : state) {
        std::string bytes = cli::render(cli::payment(in), cli::Format::csv);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["schedules/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScheduleCsv);

// Only the writing of a schedule already built.
void BM_ScheduleCsvWriteOnly(benchmark::State& state) {
    const cli::Result result = cli::payment(schedule_input());
    for (auto _ : state) {
        std::string bytes = cli::render(result, cli::Format::csv);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["schedules/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScheduleCsvWriteOnly);

// `pelverin compare ...` in each of its formats: the grid computed and written.
void BM_ComparisonGrid(benchmark::State& state) {
    const auto format = static_cast<cli::Format>(state.range(0));
    const cli::CompareInput in{
        .amount = 50000, .amount_range = 10000, .rate = 10, .rate_range = 0.25, .term = 360};
    for (auto _ : state) {
        std::string bytes = cli::render(cli::compare(in), format);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ComparisonGrid)
    ->ArgName("format")
    ->Arg(static_cast<int>(cli::Format::text))
    ->Arg(static_cast<int>(cli::Format::csv))
    ->Arg(static_cast<int>(cli::Format::json))
    ->Arg(static_cast<int>(cli::Format::prn))
    ->Arg(static_cast<int>(cli::Format::wk1));

}  // namespace

BENCHMARK_MAIN();
