// The kernels beside their limits, in one run: the schedule builder against a
// tight loop of the same arithmetic (within 3 x at 360 and 1,000 rows), a
// schedule written as CSV against the same rows written with std::to_chars
// into one buffer (within 2 x), a number picture against std::to_chars
// (within 1.5 x), and `pelverin batch` in loans and rows a second. The ratios
// and whether each holds are printed after the table.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/csv_rows.h"
#include "cli/result.h"
#include "cli/schedule_table.h"
#include "formulas/amortize.h"
#include "formulas/formulas.h"
#include "formulas/schedule_headings.h"
#include "values/number_format.h"

namespace {

// The rate is a yearly fraction: the loops divide it by 12 for a month, and the CSV code
// multiplies it by 100 where a percentage is written (8.00).
constexpr double kAmount = 100000, kRate = 0.08;
const values::Date kFirst = *values::Date::from_ymd(2024, 1, 29);

// Called before the timed loops, so working out the level payment is not part of any figure.
double payment_of(int rows) {
    return formulas::PMTAMT(kAmount, kRate, rows);
}

// The schedule as the screens build it: a fresh one each time.
void BM_AMORTIZE(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const double payment = payment_of(rows);
    for (auto _ : state) {
        // Set afresh in each iteration, so that every build starts from the same fields whatever
        // the call before left in them.
        formulas::ScheduleFields f{payment, false, 0, 0, 0, 0};
        values::Schedule s = formulas::AMORTIZE(f, kFirst, kAmount, kRate, rows);
        // The pointer escapes here and ClobberMemory makes the rows count as read, so the compiler
        // cannot drop the stores that fill them.
        benchmark::DoNotOptimize(s.rows().data());
        benchmark::ClobberMemory();
    }
    // Counted in rows, not schedules, so the rates at 360 and 1,000 rows can be compared directly.
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AMORTIZE)->Arg(360)->Arg(1000);

// Built again into one schedule, as a batch does.
void BM_amortize_into(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const double payment = payment_of(rows);
    // Declared outside the loop: from the second iteration on, the build goes into a schedule that
    // has been filled before.
    values::Schedule s;
    for (auto _ : state) {
        formulas::ScheduleFields f{payment, false, 0, 0, 0, 0};
        formulas::amortize_into(s, f, kFirst, kAmount, kRate, rows);
        benchmark::DoNotOptimize(s.rows().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_amortize_into)->Arg(360)->Arg(1000);

// The yardstick: the same arithmetic and month steps in a bare loop over
// rows reserved once, days counted from the month lengths.
void BM_tight_loop(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const double payment = payment_of(rows);
    // Sized once, outside the loop, so no allocation is timed.
    std::vector<values::ScheduleRow> out(static_cast<std::size_t>(rows));
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (auto _ : state) {
        double balance = kAmount, accrued = 0;
        std::int32_t day = static_cast<std::int32_t>(kFirst.days());
        // January 2024 written out by hand to match kFirst; if that date moves, these two must
        // move with it or the month lengths go wrong.
        int month = 0, year = 2024;
        for (int i = 0; i < rows; ++i) {
            // Row 1 of 360: interest 0.08 / 12 * 100,000 = 666.67, principal 733.76 - 666.67 =
            // 67.10, end balance 99,932.90.
            const double interest = kRate / 12 * balance;
            const double principal = payment - interest;
            accrued += interest;
            const double end = balance - principal;
            // The row is stored before the date steps on, so row 1 carries kFirst itself.
            out[static_cast<std::size_t>(i)] = {balance, principal, interest, accrued, end, day, i + 1};
            // The century rule matters in the 1,000-row run, which reaches 2107: 2100 divides by
            // 100 but not by 400, so its February keeps 28 days.
            const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
            day += kDays[month] + (month == 1 && leap ? 1 : 0);
            if (++month == 12) {
                month = 0;
                ++year;
            }
            // Tested after the store, so the row that pays the loan off is kept.
            if (end <= 0) break;
            balance = end;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_tight_loop)->Arg(360)->Arg(1000);

// Both CSV benchmarks take their rows from here, before timing starts, so they write the same
// schedule and its building is not measured.
cli::Result schedule_result(int rows) {
    formulas::ScheduleFields f{payment_of(rows), false, 0, 0, 0, 0};
    cli::Result r;
    r.tables.push_back(cli::schedule_table(formulas::AMORTIZE(f, kFirst, kAmount, kRate, rows),
                                           formulas::payment_headings(),
                                           cli::RowTerms{.rate = kRate * 100}));
    return r;
}

// A 360-row schedule written as CSV rows, as --format csv and batch write them.
void BM_schedule_csv(benchmark::State& state) {
    const cli::Result r = schedule_result(360);
    std::string out;
    for (auto _ : state) {
        // Each iteration writes from empty, so after the loop out.size() is the length of one
        // schedule, as the byte count below needs.
        out.clear();
        cli::csv_rows(out, r);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(out.size()));
}
BENCHMARK(BM_schedule_csv);

// The yardstick: the same rows written with std::to_chars into one buffer.
void BM_to_chars_csv(benchmark::State& state) {
    const cli::Result r = schedule_result(360);
    const auto rows = r.tables.front().schedule->rows();
    // Room for 128 bytes a row. The separators are stored without a bounds check, so this must
    // stay above the longest row; row 1,
    // 1,2024-1-29,100000.00,67.10,666.67,666.67,99932.90,8.00,0.00 with its line end, takes 62.
    std::vector<char> buf(rows.size() * 128);
    std::size_t size = 0;
    for (auto _ : state) {
        char* p = buf.data();
        char* const end = buf.data() + buf.size();
        for (const values::ScheduleRow& row : rows) {
            // to_chars writes no terminator and returns the position after the last digit, which
            // is where the next separator goes.
            p = std::to_chars(p, end, row.number).ptr;
            *p++ = ',';
            const values::Date d = values::row_date(row);
            p = std::to_chars(p, end, d.year()).ptr;
            *p++ = '-';
            p = std::to_chars(p, end, d.month()).ptr;
            *p++ = '-';
            p = std::to_chars(p, end, d.day()).ptr;
            for (double v : {row.balance, row.principal, row.interest, row.accrued, row.end}) {
                *p++ = ',';
                p = std::to_chars(p, end, v, std::chars_format::fixed, 2).ptr;
            }
            // The row's rate and extra, as the schedule's rows end.
            for (double v : {kRate * 100, 0.0}) {
                *p++ = ',';
                p = std::to_chars(p, end, v, std::chars_format::fixed, 2).ptr;
            }
            *p++ = '\r';
            *p++ = '\n';
        }
        size = static_cast<std::size_t>(p - buf.data());
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(size));
}
BENCHMARK(BM_to_chars_csv);

const std::vector<double>& amounts() {
    // Built on the first call, which both callers make before their loops; they then format the
    // same 256 values.
    static const std::vector<double> v = [] {
        std::vector<double> out;
        // Runs from 733.76 at i = 0 to 187,880.16 at i = 255; the i / 7.0 term varies the
        // decimals.
        for (int i = 0; i < 256; ++i) out.push_back(733.764573879378 * (i + 1) + i / 7.0);
        return out;
    }();
    return v;
}

// A number picture of the report and the screens.
void BM_picture(benchmark::State& state) {
    const auto& v = amounts();
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index, 256 going back to 0; it works because the table holds exactly
        // 256 values, a power of two.
        std::string s = values::transform(v[i++ & 255], "@B 99,999,999,999.99");
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_picture);

void BM_to_chars(benchmark::State& state) {
    const auto& v = amounts();
    std::size_t i = 0;
    char buf[32];
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, v[i++ & 255], std::chars_format::fixed, 2);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_to_chars);

// Bytes counted and dropped.
class Drop : public std::streambuf {
  protected:
    // Anything but eof means success; returning eof would put the stream into a failed state and
    // later output would be skipped.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// `pelverin batch payment --schedule` over 1,000 loans of 360 rows, in one run.
void BM_batch(benchmark::State& state) {
    std::string input = "amount,rate,term,first\n";
    // Row i = 10 comes out as 14870,4.10,360,02/01/2025. The month stays within 1 to 9, so the
    // fixed 0 before it gives two digits.
    for (int i = 0; i < 1000; ++i)
        input += std::to_string(10000 + i * 487) + "," + std::to_string(3 + i % 9) + "." +
                 std::to_string(i % 100) + ",360,0" + std::to_string(1 + i % 9) + "/01/2025\n";
    const auto jobs = std::to_string(state.range(0));
    Drop drop;
    std::ostream out(&drop);
    std::ostringstream err;
    for (auto _ : state) {
        // A new stream each time, since the run before has read the last one to its end.
        std::istringstream in(input);
        const int status = cli::run({"pelverin", "batch", "payment", "--schedule", "--jobs", jobs},
                                    {.out = out, .err = err, .today = kFirst, .in = &in});
        if (status != 0) state.SkipWithError("batch refused its input");
    }
    state.counters["loans/s"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // 1,000 loans of 360 rows make 360,000 rows an iteration.
    state.counters["rows/s"] = benchmark::Counter(360000.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
// Wall time is used because the processor time measured by default is that of the main thread,
// which would leave out work done on other threads.
BENCHMARK(BM_batch)->ArgName("jobs")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each run's time a unit, for the ratios.
class Ratios : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates and failed runs are left out, and a repeated benchmark keeps its last run.
        // Times arrive in the run's own unit: 2 ms is stored as 2,000,000 ns, and any other unit
        // is taken as nanoseconds.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ns_[run.benchmark_name()] = run.GetAdjustedRealTime() *
                                            (run.time_unit == benchmark::kMillisecond ? 1e6 : 1);
        ConsoleReporter::ReportRuns(runs);
    }
    void ratio(const char* what, const std::string& a, const std::string& b, double limit) const {
        const auto x = ns_.find(a), y = ns_.find(b);
        // Prints nothing when either benchmark did not run, for example when a filter on the
        // command line left it out.
        if (x == ns_.end() || y == ns_.end() || y->second <= 0) return;
        const double r = x->second / y->second;
        std::printf("%-44s %6.2f x  (limit %.1f x: %s)\n", what, r, limit,
                    r <= limit ? "holds" : "MISSED");
    }

  private:
    std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own options out of the arguments, so it has to come before the
    // benchmarks run.
    benchmark::Initialize(&argc, argv);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The ratios need the times gathered by the run above. The names must match the registered
    // ones exactly, with the argument after the slash; a misspelt one silently loses its line.
    reporter.ratio("schedule builder / tight loop, 360 rows", "BM_AMORTIZE/360", "BM_tight_loop/360", 3);
    reporter.ratio("schedule builder / tight loop, 1,000 rows", "BM_AMORTIZE/1000",
                   "BM_tight_loop/1000", 3);
    reporter.ratio("built again / tight loop, 360 rows", "BM_amortize_into/360", "BM_tight_loop/360", 3);
    reporter.ratio("built again / tight loop, 1,000 rows", "BM_amortize_into/1000",
                   "BM_tight_loop/1000", 3);
    reporter.ratio("schedule as CSV / to_chars into one buffer", "BM_schedule_csv", "BM_to_chars_csv", 2);
    reporter.ratio("number picture / to_chars", "BM_picture", "BM_to_chars", 1.5);
    benchmark::Shutdown();
    return 0;
}
