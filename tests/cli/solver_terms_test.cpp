// `rate`, `amount`, `payback` and `compare` with the loan's terms (how often
// it is paid, how its rate compounds, how it is repaid, an odd first period):
// against an oracle of the payment written here from the terms' definitions,
// in batch, and what they refuse (Gnumeric's RATE, PV, NPER and NOMINAL of
// them are among the solvers' cases).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cli/run.h"

namespace {

using cli_test::json_number;
using cli_test::run;
using ::testing::HasSubstr;

std::string text_of(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A loan's terms as the definitions state them.
struct Terms {
    int per_year = 12;
    int compounded = 0;  // times a year; 0: the rate / per_year (daily pays so too)
    bool accelerated = false;
    bool equal_principal = false;
    int interest_only = 0;
    long whole = 1;         // the first period: whole periods and
    double fraction = 0;    // odd days as a fraction of one
    bool in_advance = false;
    double residual = 0;
};

double periodic_rate(double r, const Terms& t) {
    if (t.compounded == 0) return r / t.per_year;
    return std::pow(1 + r / t.compounded, static_cast<double>(t.compounded) / t.per_year) - 1;
}

// The payment of `amount` at the annual rate `r` over `n` payments: the
// amount less the residual's present value over the present value of a
// payment of 1 at each payment date, summed payment by payment.
double oracle_payment(double amount, double r, double n, const Terms& t) {
    if (t.accelerated) {
        Terms monthly = t;
        monthly.per_year = 12;
        monthly.accelerated = false;
        return oracle_payment(amount, r, n * 12 / t.per_year, monthly) / (t.per_year / 13);
    }
    const double i = periodic_rate(r, t);
    if (t.equal_principal) return amount / n + amount * i;
    const long paid = static_cast<long>(n) - t.interest_only;
    double sum = 0;
    for (long k = 0; k < paid; ++k)
        sum += 1 / ((1 + t.fraction * i) *
                    std::pow(1 + i, static_cast<double>(t.in_advance ? k : t.whole + k)));
    // The residual falls due with the last payment (a period after it in
    // advance).
    const double owed = t.in_advance ? std::pow(1 + i, -n)
                                     : 1 / ((1 + t.fraction * i) *
                                            std::pow(1 + i, static_cast<double>(t.whole) + n - 1));
    return (amount - t.residual * owed) / sum;
}

struct Case {
    double amount, rate, term;  // rate in percent
    std::vector<std::string> args;
    Terms terms;
};

// One loan of each kind of term; the first period of 02/14/2025 to 04/01/2025
// is one month and 15 odd days.
const std::vector<Case> kCases = {
    {100000, 6, 260, {"--per-year", "26", "--compounding", "semiannual"}, {.per_year = 26, .compounded = 2}},
    {250000, 5.25, 300, {"--compounding", "semiannual"}, {.compounded = 2}},
    {80000, 4.5, 240, {"--per-year", "24", "--compounding", "monthly"}, {.per_year = 24, .compounded = 12}},
    {50000, 9, 20, {"--per-year", "4", "--compounding", "annual"}, {.per_year = 4, .compounded = 1}},
    {10000, 12, 10, {"--per-year", "1"}, {.per_year = 1}},
    {40000, 7.125, 3120, {"--per-year", "52"}, {.per_year = 52}},
    {20000, 7.9, 60, {"--compounding", "daily"}, {}},
    {300000, 6, 780, {"--per-year", "26", "--accelerated"}, {.per_year = 26, .accelerated = true}},
    {120000, 6, 120, {"--method", "equal-principal"}, {.equal_principal = true}},
    {300000, 6.5, 360, {"--interest-only", "60"}, {.interest_only = 60}},
    {25000, 8.99, 60, {"--first", "04/01/2025", "--funded", "02/14/2025"}, {.fraction = 0.5}},
    {25000, 8.99, 48, {"--first", "04/01/2025", "--funded", "02/14/2025", "--residual", "5000"},
     {.fraction = 0.5, .residual = 5000}},
    {30000, 5, 12, {"--per-year", "4", "--in-advance", "--residual", "12000"},
     {.per_year = 4, .in_advance = true, .residual = 12000}},
};

std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    head.insert(head.end(), {"--format", "json"});
    return head;
}

// The payment of each loan, its rate solved back from that payment in cents
// and its amount from the payment: each agrees with the oracle.
TEST(SolverTerms, RateAndAmountSolveThePaymentOfTheTermsBack) {
    for (const Case& c : kCases) {
        const std::string name = c.args[0] + " " + c.args[1];
        const double pmt = std::round(oracle_payment(c.amount, c.rate / 100, c.term, c.terms) * 100) / 100;
        const auto paid = run(with({"payment", "--amount", text_of(c.amount, 0), "--rate",
                                    text_of(c.rate, 3), "--term", text_of(c.term, 0)},
                                   c.args));
        ASSERT_EQ(paid.status, 0) << name << paid.err;
        EXPECT_DOUBLE_EQ(json_number(paid.out, "payment"), pmt) << name;

        const auto rate = run(with({"rate", "--amount", text_of(c.amount, 0), "--payment",
                                    text_of(pmt, 2), "--term", text_of(c.term, 0)},
                                   c.args));
        ASSERT_EQ(rate.status, 0) << name << rate.err;
        const double solved = json_number(rate.out, "rate");
        EXPECT_NEAR(oracle_payment(c.amount, solved / 100, c.term, c.terms), pmt, 1e-9 * pmt) << name;
        EXPECT_NEAR(solved, c.rate, 0.01) << name;
        EXPECT_THAT(rate.out, HasSubstr("\"notes\": [\"")) << name;

        const auto amount = run(with({"amount", "--payment", text_of(pmt, 2), "--rate",
                                      text_of(c.rate, 3), "--term", text_of(c.term, 0)},
                                     c.args));
        ASSERT_EQ(amount.status, 0) << name << amount.err;
        // The payment is the amount's line: through the payments of 0 and 1.
        const double at0 = oracle_payment(0, c.rate / 100, c.term, c.terms);
        const double at1 = oracle_payment(1, c.rate / 100, c.term, c.terms);
        EXPECT_NEAR(json_number(amount.out, "amount"), (pmt - at0) / (at1 - at0), 0.005 + 1e-9) << name;
    }
}

TEST(SolverTerms, AtZeroPercent) {
    const auto rate = run({"rate", "--amount", "5200", "--payment", "100", "--term", "52",
                           "--per-year", "52", "--format", "json"});
    ASSERT_EQ(rate.status, 0) << rate.err;
    EXPECT_EQ(json_number(rate.out, "rate"), 0);
    const auto amount = run({"amount", "--payment", "100", "--rate", "0", "--term", "26",
                             "--per-year", "26", "--interest-only", "2", "--format", "json"});
    ASSERT_EQ(amount.status, 0) << amount.err;
    EXPECT_DOUBLE_EQ(json_number(amount.out, "amount"), 2400);
}

// The shortest whole number of payments whose payment does not exceed the one
// given, at the loan's frequency and compounding, as the oracle has it.
TEST(SolverTerms, PaybackIsTheShortestTermAtTheTermsPayment) {
    const std::vector<Case> cases = {
        {100000, 10, 0, {"--per-year", "26"}, {.per_year = 26}},
        {250000, 5.25, 0, {"--compounding", "semiannual"}, {.compounded = 2}},
        {60000, 8, 0, {"--per-year", "4", "--compounding", "monthly"}, {.per_year = 4, .compounded = 12}},
        {25000, 8.99, 0, {"--first", "04/01/2025", "--funded", "02/14/2025"}, {.fraction = 0.5}},
    };
    const double payments[] = {460, 1700, 2500, 600};
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        double n = 1;
        while (oracle_payment(c.amount, c.rate / 100, n, c.terms) > payments[k]) ++n;
        const auto r = run(with({"payback", "--amount", text_of(c.amount, 0), "--rate",
                                 text_of(c.rate, 2), "--payment", text_of(payments[k], 0)},
                                c.args));
        ASSERT_EQ(r.status, 0) << c.args[0] << r.err;
        EXPECT_EQ(json_number(r.out, "term"), n) << c.args[0];
        EXPECT_DOUBLE_EQ(json_number(r.out, "total_paid"), payments[k] * n) << c.args[0];
    }
    // The same 50 years of the loan's payments is too long to trust, and
    // the search stops at 55 of them.
    const auto low = run({"payback", "--amount", "100000", "--rate", "10", "--payment", "100",
                          "--per-year", "26"});
    ASSERT_EQ(low.status, 0) << low.err;
    EXPECT_THAT(low.out, HasSubstr("Estimated total paid  $ 143,000.00\n"));
    EXPECT_THAT(low.out, HasSubstr("Loan Payback in Excess of 1300 periods (50 Years)\n"));
    const auto schedule = run({"payback", "--amount", "100000", "--rate", "10", "--payment",
                               "100", "--per-year", "26", "--schedule"});
    EXPECT_EQ(schedule.status, 2);
    EXPECT_THAT(schedule.err, HasSubstr("(1300 periods or more)"));
}

// In cents the payback's schedule is the engine's: its principal adds up to
// the amount, and its term is its rows.
TEST(SolverTerms, PaybackInCentsAtTheTerms) {
    const auto r = run({"payback", "--amount", "100000", "--rate", "10", "--payment", "1000",
                        "--first", "2027-01-01", "--funded", "2026-11-10", "--rounding", "cents",
                        "--schedule", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    long cents = 0;
    long rows = 0;
    const std::string marker = "\"principal\": ";
    for (std::size_t at = r.out.find(marker); at != std::string::npos;
         at = r.out.find(marker, at + 1)) {
        cents += std::lround(std::strtod(r.out.c_str() + at + marker.size(), nullptr) * 100);
        ++rows;
    }
    EXPECT_EQ(cents, 10000000);
    EXPECT_GT(rows, 200);
    EXPECT_EQ(json_number(r.out, "term"), static_cast<double>(rows));
    EXPECT_THAT(r.out, HasSubstr("Funded 11/10/2026"));
}

TEST(SolverTerms, CompareGridsThePaymentsOfTheTerms) {
    const auto r = run({"compare", "--amount", "100000", "--amount-range", "1000", "--rate", "6",
                        "--rate-range", "3", "--term", "260", "--per-year", "26",
                        "--compounding", "semiannual", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Terms terms{.per_year = 26, .compounded = 2};
    int cells = 0;
    // Each row: the inputs, then a cell's amount, rate and payment.
    for (const std::string& line : cli_test::lines_of(r.out, "\r\n")) {
        double amount = 0, rate = 0, payment = 0;
        if (std::sscanf(line.c_str(), "%*[^,],%*[^,],%*[^,],%*[^,],%*[^,],%lf,%lf,%lf", &amount,
                        &rate, &payment) != 3)
            continue;
        ++cells;
        // A rate or an amount of 0 pays 0, as the screen's grid has it.
        const double want = amount == 0 || rate == 0 ? 0 : oracle_payment(amount, rate / 100, 260, terms);
        EXPECT_NEAR(payment, want, 0.005 + 1e-9) << line;
    }
    EXPECT_EQ(cells, 81);
    EXPECT_THAT(r.out, HasSubstr(",100000.00,0.00,0.00\r\n"));
}

// With each term given as its default, every output is the one without it.
TEST(SolverTerms, DefaultTermsChangeNoByte) {
    const std::vector<std::vector<std::string>> runs = {
        {"rate", "--amount", "100000", "--payment", "733.76", "--term", "360"},
        {"amount", "--payment", "733.76", "--rate", "8", "--term", "360", "--in-advance"},
        {"payback", "--amount", "100000", "--rate", "10", "--payment", "1000", "--terms"},
        {"compare", "--amount", "100000", "--amount-range", "5000", "--rate", "8", "--rate-range",
         "1", "--term", "360"},
    };
    for (const auto& args : runs)
        for (const char* format : {"text", "csv", "json"}) {
            auto plain = args;
            plain.insert(plain.end(), {"--format", format});
            auto given = plain;
            given.insert(given.end(), {"--per-year", "12", "--compounding", "period"});
            const auto a = run(plain);
            const auto b = run(given);
            ASSERT_EQ(a.status, 0) << args[0] << a.err;
            EXPECT_EQ(a.out, b.out) << args[0] << " " << format;
        }
}

// Each term is a column of batch, and a line is answered as its own run.
TEST(SolverTerms, InBatch) {
    const auto r = cli_test::run_with_input(
        {"batch", "rate", "--format", "csv"},
        "amount,payment,term,per-year,compounding,method,funded,first\n"
        "100000,510.02,260,26,semiannual,,,\n"
        "120000,1600,120,,,equal-principal,,\n"
        "100000,733.76,360,,,,,\n"
        "25000,520.78,60,,,,02/14/2025,04/01/2025\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::vector<std::string>> alone = {
        {"--amount", "100000", "--payment", "510.02", "--term", "260", "--per-year", "26",
         "--compounding", "semiannual"},
        {"--amount", "120000", "--payment", "1600", "--term", "120", "--method", "equal-principal"},
        {"--amount", "100000", "--payment", "733.76", "--term", "360"},
        {"--amount", "25000", "--payment", "520.78", "--term", "60", "--funded", "02/14/2025",
         "--first", "04/01/2025"},
    };
    for (std::size_t k = 0; k < alone.size(); ++k) {
        std::vector<std::string> args{"rate"};
        args.insert(args.end(), alone[k].begin(), alone[k].end());
        args.insert(args.end(), {"--format", "csv"});
        const auto one = run(args);
        const std::string row = one.out.substr(one.out.find("\r\n") + 2);
        EXPECT_THAT(r.out, HasSubstr(std::to_string(k + 1) + "," + row)) << k;
    }
    const auto payback = cli_test::run_with_input(
        {"batch", "payback", "--format", "json"},
        "amount,rate,payment,per-year,funded,first\n"
        "100000,10,460,26,,\n"
        "25000,8.99,600,,02/14/2025,04/01/2025\n");
    ASSERT_EQ(payback.status, 0) << payback.err;
    EXPECT_THAT(payback.out, HasSubstr("\"term\": 472.00"));
    EXPECT_THAT(payback.out, HasSubstr("Funded 02/14/2025"));
    const auto compare = cli_test::run_with_input({"batch", "compare", "--format", "csv"},
                                                  "amount,rate,term,per-year,compounding\n"
                                                  "100000,6,260,26,semiannual\n");
    ASSERT_EQ(compare.status, 0) << compare.err;
    EXPECT_THAT(compare.out, HasSubstr(",100000.00,6.00,510.02\r\n"));
}

TEST(SolverTerms, RefusalsNameTheOptions) {
    struct Refusal {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Refusal> cases = {
        // The payment at 0 % is already above the one given.
        {{"rate", "--amount", "1000", "--payment", "10", "--term", "12", "--per-year", "26"},
         "--payment: no rate of 0 or more; at 0 % the payment of these terms is already 83.33"},
        {{"rate", "--amount", "1000", "--payment", "100", "--term", "12", "--accelerated"},
         "--accelerated: takes --per-year 26 or 52"},
        {{"rate", "--amount", "1000", "--payment", "100", "--term", "12", "--in-advance",
          "--method", "equal-principal"},
         "--in-advance: --method sets the payments another way"},
        {{"amount", "--payment", "100", "--rate", "5", "--term", "12", "--residual", "10",
          "--compounding", "daily"},
         "--residual: --compounding daily"},
        {{"amount", "--payment", "100", "--rate", "5", "--term", "12", "--interest-only", "12"},
         "--interest-only: takes a payment before the last of --term"},
        {{"amount", "--payment", "100", "--rate", "5", "--term", "12", "--funded", "2027-02-01",
          "--first", "2027-01-01"},
         "--funded: 02/01/2027 is after the first payment"},
        {{"rate", "--amount", "1000", "--payment", "100", "--term", "12", "--in-advance",
          "--funded", "2026-12-01", "--first", "2027-01-01"},
         "--funded: --in-advance"},
        {{"rate", "--amount", "1000", "--payment", "100", "--term", "3000", "--per-year", "26"},
         "--term: '3000' is not accepted"},
        // The terms that leave the payment as it is, or set it other than
        // the payment made, are not theirs.
        {{"rate", "--amount", "1000", "--payment", "100", "--term", "12", "--balloon", "6"},
         "unknown option '--balloon'"},
        {{"amount", "--payment", "100", "--rate", "5", "--term", "12", "--rate-change", "6:7"},
         "unknown option '--rate-change'"},
        {{"payback", "--amount", "1000", "--rate", "5", "--payment", "100", "--per-year", "26",
          "--accelerated"},
         "unknown option '--accelerated'"},
        {{"payback", "--amount", "1000", "--rate", "5", "--payment", "100", "--method",
          "equal-principal"},
         "unknown option '--method'"},
        {{"compare", "--amount", "1000", "--rate", "5", "--term", "12", "--funded", "2026-12-01"},
         "unknown option '--funded'"},
        {{"payback", "--amount", "1000", "--rate", "5", "--payment", "100", "--per-year", "24",
          "--first", "2027-01-20"},
         "--first: with --per-year 24"},
        // Interest by the day over a long first period that the payback's
        // payment does not cover, in either rounding.
        {{"payback", "--amount", "100000", "--rate", "30", "--payment", "2600", "--compounding",
          "daily", "--funded", "2026-01-05", "--first", "2027-01-01", "--schedule"},
         "--compounding daily: the payment no longer covers the interest of payment"},
        {{"payback", "--amount", "100000", "--rate", "30", "--payment", "2600", "--compounding",
          "daily", "--funded", "2026-01-05", "--first", "2027-01-01", "--rounding", "cents"},
         "--compounding daily: the payment no longer covers the interest of payment"},
        {{"payback", "--amount", "100000", "--rate", "30", "--payment", "2600", "--compounding",
          "daily", "--funded", "2026-01-05", "--first", "2027-01-01"},
         "--compounding daily: the payment no longer covers the interest of payment"},
    };
    for (const Refusal& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_THAT(r.err, HasSubstr(c.says));
        EXPECT_EQ(r.out, "") << c.says;
    }
}

}  // namespace
