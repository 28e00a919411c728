// The command line's work without the process around it: the 360-row
// schedule written as CSV (computed and written, and written alone), and the
// 9 x 10 comparison grid.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "cli/format.h"
#include "cli/named_rows.h"
#include "cli/subcommand.h"

namespace {

// A subcommand's computation with its options set as the parser would set
// them (numbers and flags by name), without the parser.
class Given {
  public:
    Given(std::string_view command, const std::map<std::string, double>& numbers,
          const std::map<std::string, values::Date>& dates = {}, bool flags = false) {
        compute_ = cli::subcommand_named(command)->declare(options_, {});
        for (const cli::OptionEntry& s : options_.entries()) {
            if (auto n = numbers.find(s.name); n != numbers.end()) {
                if (s.number) *s.number = n->second;
                if (s.maybe_number) *s.maybe_number = n->second;
            }
            if (auto d = dates.find(s.name); d != dates.end() && s.date) *s.date = d->second;
            if (s.flag) *s.flag = flags;
        }
    }
    cli::Result operator()() const { return compute_(false); }

  private:
    cli::Options options_;
    cli::Compute compute_;
};

const Given& schedule_input() {
    static const Given given("payment", {{"--amount", 100000}, {"--rate", 8}, {"--term", 360}},
                             {{"--first", *values::Date::from_ymd(2024, 2, 1)}}, true);
    return given;
}

// `pelverin payment ... --schedule --format csv`: the schedule built and written.
void BM_ScheduleCsv(benchmark::State& state) {
    const Given& in = schedule_input();
    const cli::Format& csv = *cli::row_named(cli::formats(), "csv");
    for (auto _ : state) {
        std::string bytes = csv.render(in());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["schedules/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScheduleCsv);

// Only the writing of a schedule already built.
void BM_ScheduleCsvWriteOnly(benchmark::State& state) {
    const cli::Result result = schedule_input()();
    const cli::Format& csv = *cli::row_named(cli::formats(), "csv");
    for (auto _ : state) {
        std::string bytes = csv.render(result);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["schedules/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScheduleCsvWriteOnly);

// `pelverin compare ...` in each of its formats: the grid computed and written.
void BM_ComparisonGrid(benchmark::State& state) {
    const cli::Format& format = *cli::formats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(format.name));
    const Given in("compare", {{"--amount", 50000},
                               {"--amount-range", 10000},
                               {"--rate", 10},
                               {"--rate-range", 0.25},
                               {"--term", 360}});
    for (auto _ : state) {
        std::string bytes = format.render(in());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ComparisonGrid)->ArgName("format")->DenseRange(0, static_cast<int>(cli::formats().size()) - 1);

}  // namespace

BENCHMARK_MAIN();
