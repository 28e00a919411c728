// Rate changes: the rows against an oracle written from their definition
// (from payment k the interest is at the new rate and the payment is the
// level payment of the balance then left over the payments then left, or
// stays with --keep-payment and the term moves), in cents exactly and
// unrounded to 1e-9, at several frequencies and compounding rules; the
// refusals; batch's column; Gnumeric's PMT of a re-amortised payment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cli/run.h"
#include "formulas/cents_schedule.h"
#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "support/gnumeric_formulas.h"
#include "values/schedule.h"

namespace {

using cli_test::lines_of;
using cli_test::run;
using formulas::RateCompounding;
using ::testing::HasSubstr;

// One loan to test, its rates in percent where the library takes fractions. The defaults describe
// a plain monthly loan, so a case spells out just what differs. Designated initializers must
// follow the order of these fields.
struct Case {
    const char* name;
    double amount;
    double rate;  // percent
    long term;
    int per_year = 12;
    RateCompounding compounding = RateCompounding::period;
    // Keyed by payment number, so a payment has at most one change and iteration runs from the
    // earliest to the latest; the rate lookups below rely on that order.
    std::map<long, double> changes{};  // payment -> percent
    // True holds the first level payment through every change, so the number of rows moves instead
    // of the payment.
    bool keep = false;
    long interest_only = 0;
};

// Both oracles fill this row: plain_oracle in currency units, cents_oracle in whole cents held as
// doubles.
struct OracleRow {
    double balance, principal, interest, end, paid;
};

// How often a year interest is compounded under a rule. RateCompounding::period never gets here,
// since period_rate returns before asking, and the last branch serves the annual rule.
double compounded_periods(RateCompounding c) {
    return c == RateCompounding::monthly ? 12 : c == RateCompounding::semiannual ? 2 : 1;
}

// The rate of a period at `percent` a year.
double period_rate(const Case& c, double percent) {
    const double r = percent / 100;
    if (c.compounding == RateCompounding::period) return r / c.per_year;
    const double m = compounded_periods(c.compounding);
    // Growth over one compounding period is spread evenly over the payments in it: 5.25 %
    // semiannual paid 26 times a year is 1.02625^(2/26) - 1, about 0.001995, a little under the
    // simple 0.0525/26 = 0.002019.
    return std::pow(1 + r / m, m / c.per_year) - 1;
}

double level(double balance, double i, long n) {
    // At a zero rate the annuity formula below would be 0/0, so the balance is split evenly.
    // Otherwise 100000 at 8 % over 360 months gives about 733.76.
    if (i == 0) return balance / static_cast<double>(n);
    return balance * i / (1 - std::pow(1 + i, -static_cast<double>(n)));
}

// The rows a kept payment runs to: 75 years of payments.
long kept_rows(const Case& c) { return std::min<long>(75L * c.per_year, 3900); }

// Unrounded, by the definition.
std::vector<OracleRow> plain_oracle(const Case& c) {
    double i = period_rate(c, c.rate);
    // Payments of interest alone repay nothing, so the level payment is spread over the others: a
    // term of 120 with 12 of them leaves 108.
    double payment = level(c.amount, i, c.term - c.interest_only);
    // A kept payment may need more rows than the term after a raise, so the loop gets room up to
    // the 75-year limit, 900 rows for a monthly loan. A loan paid off sooner leaves the loop by
    // its zero balance.
    const long last = c.keep ? std::max(c.term, kept_rows(c)) : c.term;
    std::vector<OracleRow> rows;
    double balance = c.amount;
    for (long k = 1; k <= last && balance > 0; ++k) {
        // The change is applied before the row is worked out, so the interest of payment k is
        // already at the new rate.
        if (auto ch = c.changes.find(k); ch != c.changes.end()) {
            i = period_rate(c, ch->second);
            // Payment k itself counts among those left: a change at 61 of 360 spreads the balance
            // over 300. Within the interest-only payments the count stays that of all the repaying
            // ones, because none of them has been made yet.
            if (!c.keep)
                payment = k <= c.interest_only ? level(balance, i, c.term - c.interest_only)
                                               : level(balance, i, c.term - k + 1);
        }
        // principal and end start at 0, so the interest-only branch need not set the principal,
        // nor the payoff branch the end balance.
        OracleRow r{.balance = balance, .principal = 0, .interest = balance * i, .end = 0, .paid = 0};
        if (k <= c.interest_only) {
            r.paid = r.interest;
            r.end = balance;
        } else if (balance + r.interest <= payment || k == last) {
            // The row that can clear the loan, or the last one allowed, takes the whole balance.
            // Its paid amount may therefore differ from the level payment.
            r.principal = balance;
            r.paid = balance + r.interest;
        } else {
            r.principal = payment - r.interest;
            r.paid = payment;
            r.end = balance - r.principal;
        }
        balance = r.end;
        rows.push_back(r);
    }
    return rows;
}

// The __extension__ keyword lets a pedantic build accept the non-standard 128-bit type.
__extension__ typedef __int128 Wide;

// Adds half the divisor before an integer division, all doubled to stay whole: 7/3 becomes (14 +
// 3)/6 = 2 and 5/2 becomes (10 + 2)/4 = 3. It needs a numerator that is not negative, as the
// division truncates toward zero.
std::int64_t half_up(Wide num, Wide den) { return static_cast<std::int64_t>((2 * num + den) / (2 * den)); }

// In whole cents, by the definition: the rate in millionths of a percent,
// each row's interest balance x rate / (1e8 x N) half up, each level payment
// the exact one half up (a period's rate only).
std::vector<OracleRow> cents_oracle(const Case& c) {
    // Rounding, not truncation, matters here: a decimal such as 4.999999 has no exact double, and
    // its product with 1e6 must still land on 4999999.
    const auto units = [](double percent) { return std::llround(percent * 1e6); };
    const auto pay = [&](std::int64_t balance, std::int64_t rate, long n) -> std::int64_t {
        // The zero-rate split in integers, half up: 1000 cents over 7 payments is (2000 + 7)/14 =
        // 143.
        if (rate == 0) return (2 * balance + n) / (2 * n);
        // Dividing by 1e8 turns millionths of a percent into a fraction, 8000000 into 0.08, and
        // the payments a year then make it the rate of one period.
        const long double i = static_cast<long double>(rate) / (1e8L * c.per_year);
        // The floor of the value plus a half does the rounding; llround then merely converts a
        // number that is already whole.
        return std::llround(std::floor(
            static_cast<long double>(balance) * i / (1 - std::pow(1 + i, -static_cast<long double>(n))) +
            0.5L));
    };
    std::int64_t rate = units(c.rate);
    std::int64_t balance = std::llround(c.amount * 100);
    std::int64_t payment = pay(balance, rate, c.term - c.interest_only);
    const long last = c.keep ? std::max(c.term, kept_rows(c)) : c.term;
    std::vector<OracleRow> rows;
    for (long k = 1; k <= last && balance > 0; ++k) {
        // As in plain_oracle the change comes first, but the new payment is worked out from the
        // rounded balance in cents, so earlier roundings carry into it.
        if (auto ch = c.changes.find(k); ch != c.changes.end()) {
            rate = units(ch->second);
            if (!c.keep)
                payment = k <= c.interest_only ? pay(balance, rate, c.term - c.interest_only)
                                               : pay(balance, rate, c.term - k + 1);
        }
        // For 100000 at 8 % monthly, row 1 is 10000000 x 8000000 / 1200000000 = 66666.67, so 66667
        // cents. With a payment of 73376 that leaves 6709 of principal.
        const std::int64_t interest =
            half_up(static_cast<Wide>(balance) * rate, Wide{100'000'000} * c.per_year);
        std::int64_t principal = 0, paid = 0, end = 0;
        if (k <= c.interest_only) {
            paid = interest;
            end = balance;
        } else if (balance + interest <= payment || k == last) {
            // The last row also absorbs what the rounding of the earlier rows left over, so that
            // the principal adds up to the amount to the cent.
            principal = balance;
            paid = balance + interest;
        } else {
            principal = payment - interest;
            paid = payment;
            end = balance - principal;
        }
        // Whole cents of this size are exact in a double, which lets the cents test compare with
        // EXPECT_EQ and no tolerance.
        rows.push_back({static_cast<double>(balance), static_cast<double>(principal),
                        static_cast<double>(interest), static_cast<double>(end),
                        static_cast<double>(paid)});
        balance = end;
    }
    return rows;
}

// Builds the library's loan from a case, turning each percent into a fraction. Both roundings go
// through here, so the plain and the cents tests run on the same terms.
formulas::Loan loan_of(const Case& c, formulas::Rounding rounding) {
    formulas::Loan loan{.amount = c.amount,
                        .rate = c.rate / 100,
                        .term = static_cast<double>(c.term),
                        .first = *values::Date::from_ymd(2027, 1, 1),
                        .rounding = rounding,
                        .per_year = c.per_year,
                        .compounding = c.compounding,
                        .interest_only = c.interest_only,
                        .keep_payment = c.keep};
    // The map hands the changes over in ascending order of payment.
    for (const auto& [at, percent] : c.changes) loan.rate_changes.push_back({at, percent / 100});
    return loan;
}

// Every case here keeps the default compounding, because cents_oracle divides the yearly rate by
// the payments a year and does not look at the rule. A case with another rule belongs in the next
// table.
const std::vector<Case> kCases = {
    {.name = "monthly, up then down",
     .amount = 100000, .rate = 8, .term = 360, .changes = {{61, 9.5}, {121, 7.25}}},
    {.name = "monthly, up, kept: the term grows",
     .amount = 100000, .rate = 8, .term = 360, .changes = {{61, 8.5}}, .keep = true},
    {.name = "monthly, down, kept: the term shrinks",
     .amount = 100000, .rate = 8, .term = 360, .changes = {{25, 5.125}, {200, 6}}, .keep = true},
    {.name = "to 0 % and back",
     .amount = 12000, .rate = 6.375, .term = 60, .changes = {{13, 0}, {25, 4.999999}}},
    {.name = "at the last payment",
     .amount = 5000, .rate = 7, .term = 12, .changes = {{12, 21}}},
    {.name = "within the interest alone and after it",
     .amount = 80000, .rate = 5, .term = 120, .changes = {{6, 6}, {30, 4.5}}, .interest_only = 12},
    {.name = "biweekly", .amount = 25000, .rate = 7, .term = 130, .per_year = 26,
     .changes = {{27, 5.5}, {80, 9}}},
    {.name = "weekly, kept", .amount = 25000, .rate = 7, .term = 260, .per_year = 52,
     .changes = {{53, 7.75}}, .keep = true},
    {.name = "quarterly", .amount = 40000, .rate = 9, .term = 40, .per_year = 4,
     .changes = {{5, 12}}},
    {.name = "semi-monthly", .amount = 9000, .rate = 11, .term = 48, .per_year = 24,
     .changes = {{10, 13}}},
};

// Compounded rules: the plain oracle only (a cents schedule keeps their
// periodic rate to 1e-18, whose rounding is the engine's own).
const std::vector<Case> kCompoundedCases = {
    {.name = "Canadian, biweekly", .amount = 300000, .rate = 5.25, .term = 650, .per_year = 26,
     .compounding = RateCompounding::semiannual, .changes = {{131, 6.1}, {261, 4.8}}},
    {.name = "annual, monthly, kept", .amount = 50000, .rate = 6, .term = 120,
     .compounding = RateCompounding::annual, .changes = {{37, 6.5}}, .keep = true},
    {.name = "monthly compounding, quarterly", .amount = 40000, .rate = 9, .term = 40,
     .per_year = 4, .compounding = RateCompounding::monthly, .changes = {{9, 7}}},
};

// Compares one loan's unrounded rows with plain_oracle. A failed ASSERT returns from this helper
// alone, so the remaining cases are still checked.
void expect_plain(const Case& c) {
    values::Schedule s;
    formulas::plain_schedule_into(s, loan_of(c, formulas::Rounding::plain));
    const std::vector<OracleRow> want = plain_oracle(c);
    // The counts must agree before the loop indexes both sides by the same k.
    ASSERT_EQ(s.filled(), want.size()) << c.name;
    // The tolerance is relative, with a floor taken from a thousandth of the amount: a purely
    // relative one would be zero for the final end balance of 0. For 100000 the floor is 1e-7.
    const auto near = [&](double got, double w, const char* what, std::size_t k) {
        EXPECT_NEAR(got, w, 1e-9 * std::max(std::fabs(w), c.amount * 1e-3))
            << c.name << ": row " << k + 1 << " " << what;
    };
    for (std::size_t k = 0; k < want.size(); ++k) {
        const values::ScheduleRow& r = s.row(k);
        near(r.balance, want[k].balance, "balance", k);
        near(r.interest, want[k].interest, "interest", k);
        near(r.principal, want[k].principal, "principal", k);
        near(r.end, want[k].end, "end", k);
    }
}

TEST(RateChange, PlainRowsFollowTheDefinition) {
    for (const Case& c : kCases) expect_plain(c);
    for (const Case& c : kCompoundedCases) expect_plain(c);
}

TEST(RateChange, CentsRowsFollowTheDefinitionExactly) {
    for (const Case& c : kCases) {
        const formulas::CentsSchedule s = formulas::cents_schedule(loan_of(c, formulas::Rounding::cents));
        const std::vector<OracleRow> want = cents_oracle(c);
        // A wrong row count ends the whole test here, which keeps the loop below from reading past
        // the shorter list.
        ASSERT_EQ(s.rows.size(), want.size()) << c.name;
        for (std::size_t k = 0; k < want.size(); ++k) {
            const formulas::CentsRow& r = s.rows[k];
            const OracleRow& w = want[k];
            EXPECT_EQ(static_cast<double>(r.balance), w.balance) << c.name << " row " << k + 1;
            EXPECT_EQ(static_cast<double>(r.interest), w.interest) << c.name << " row " << k + 1;
            EXPECT_EQ(static_cast<double>(r.principal), w.principal) << c.name << " row " << k + 1;
            EXPECT_EQ(static_cast<double>(r.paid), w.paid) << c.name << " row " << k + 1;
            EXPECT_EQ(static_cast<double>(r.end), w.end) << c.name << " row " << k + 1;
        }
    }
}

// cents_oracle does not cover these compounding rules, so the rows are held to properties instead:
// full repayment, a zero end balance, interest at the rate in force and a matching number of rows.
TEST(RateChange, CompoundedCentsRowsRepayTheAmountAtTheNewRate) {
    for (const Case& c : kCompoundedCases) {
        const formulas::CentsSchedule s = formulas::cents_schedule(loan_of(c, formulas::Rounding::cents));
        const std::vector<OracleRow> plain = plain_oracle(c);
        ASSERT_FALSE(s.rows.empty());
        formulas::Cents principal = 0;
        for (const formulas::CentsRow& r : s.rows) principal += r.principal;
        EXPECT_EQ(principal, s.amount) << c.name;
        EXPECT_EQ(s.rows.back().end, 0) << c.name;
        // Each row's interest is its balance at the rate of its period, to
        // the cent; the rows are the unrounded ones', give or take a row
        // when the payment is kept.
        for (const formulas::CentsRow& r : s.rows) {
            // The latest change at or before the row wins, since the map is in ascending order:
            // with changes at 131 and 261, row 200 gets the first rate, while row 300 is assigned
            // both and keeps the second.
            double percent = c.rate;
            for (const auto& [at, p] : c.changes)
                if (r.number >= at) percent = p;
            // Both sides are in cents, so 0.5 is the most that rounding to the cent can move the
            // interest, and 1e-6 covers floating-point noise.
            EXPECT_NEAR(static_cast<double>(r.interest),
                        static_cast<double>(r.balance) * period_rate(c, percent), 0.5 + 1e-6)
                << c.name << " row " << r.number;
        }
        EXPECT_NEAR(static_cast<double>(s.rows.size()), static_cast<double>(plain.size()), c.keep ? 1 : 0)
            << c.name;
    }
}

// With monthly payments from January 1st 2027, payment 5 falls on 2027-05-01 and the last, payment
// 24, on 2028-12-01. The dates and numbers in the tests below depend on this.
const std::vector<std::string> kSmall{"--amount", "10000", "--rate", "6", "--term", "24",
                                      "--first", "2027-01-01"};

TEST(RateChange, RefusedCombinationsNameBothOptions) {
    // The options are added to the small loan, and each string in named must appear somewhere in
    // the error text.
    struct Refused {
        std::vector<std::string> options;
        std::vector<std::string> named;
    };
    // Several values sit just past a limit: payment 25 of 24, a date after the last payment, a
    // rate of 1001 over the maximum of 1000. The date 2027-05-01 is payment 5 again, so it
    // collides with '5:7'.
    const std::vector<Refused> cases = {
        {{"--keep-payment"}, {"--keep-payment", "--rate-change"}},
        {{"--rate-change", "25:7"}, {"--rate-change", "--term", "'25:7'"}},
        {{"--rate-change", "2029-01-02:7"}, {"--rate-change", "--first", "--term"}},
        {{"--rate-change", "5:7", "--rate-change", "2027-05-01:8"},
         {"--rate-change '2027-05-01:8'", "'5:7'", "payment 5"}},
        {{"--rate-change", "5:7 5:8"}, {"'5:7'", "'5:8'"}},
        {{"--rate-change", "5:7", "--keep-payment", "--method", "equal-principal"},
         {"--keep-payment", "--method"}},
        {{"--rate-change", "5:1001"}, {"--rate-change", "'5:1001'"}},
        {{"--rate-change", "0:7"}, {"--rate-change"}},
        {{"--rate-change", "5"}, {"--rate-change", "WHEN:RATE"}},
        // A kept payment that stops covering the interest names the payment.
        {{"--rate-change", "3:7", "--rate-change", "9:90", "--keep-payment"},
         {"--keep-payment", "payment 9", "'9:90'"}},
    };
    // Each refusal must read the same whichever rounding is asked for.
    for (const char* rounding : {"none", "cents"})
        for (const Refused& c : cases) {
            std::vector<std::string> args = cli_test::with_loan("payment", c.options, kSmall);
            args.insert(args.end(), {"--rounding", rounding});
            const auto r = run(args);
            EXPECT_EQ(r.status, 2) << c.options[0] << " " << r.err;
            for (const std::string& name : c.named) EXPECT_THAT(r.err, HasSubstr(name)) << r.err;
        }
    // A kept payment not paid off within 75 years of payments.
    const auto slow = run({"payment", "--amount", "100000", "--rate", "8", "--term", "360",
                           "--rate-change", "2:8.805", "--keep-payment"});
    // The payment of about 733.76 does cover the interest of about 733.26 in month 2, but repays
    // only some 0.51 then. At that pace the loan needs nearly 1000 payments, against the 900 in 75
    // years, so it is the length that is refused.
    EXPECT_EQ(slow.status, 2);
    EXPECT_THAT(slow.err, HasSubstr("75 years"));
    // The other subcommands with the loan's terms refuse alike, a kept
    // payment short of the interest in both roundings.
    for (const char* command : {"balance", "dropin", "apr"}) {
        // The option alone, with no rate change for it to act on, is the first refusal checked.
        // balance and dropin also get the option of their own that they work with.
        std::vector<std::string> more{"--keep-payment"};
        // Comparing with a std::string compares the text; two C strings would compare their
        // addresses.
        if (command == std::string("balance")) more.insert(more.end(), {"--paid", "3"});
        if (command == std::string("dropin")) more.insert(more.end(), {"--extra", "100"});
        const auto r = run(cli_test::with_loan(command, more, kSmall));
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_THAT(r.err, HasSubstr("--rate-change")) << command;
        for (const char* rounding : {"none", "cents"}) {
            std::vector<std::string> kept = more;
            // By payment 9 about 6840 is still owed, and a month at 90 % costs about 513, more
            // than the kept payment of about 443.
            kept.insert(kept.end(), {"--rate-change", "3:7", "--rate-change", "9:90", "--rounding",
                                     rounding});
            const auto short_of = run(cli_test::with_loan(command, kept, kSmall));
            EXPECT_EQ(short_of.status, 2) << command << " " << rounding;
            EXPECT_EQ(short_of.out, "");
            EXPECT_THAT(short_of.err, HasSubstr("payment 9 at --rate-change '9:90'"))
                << command << " " << short_of.err;
        }
    }
}

TEST(RateChange, DateNamesTheFirstPaymentOnOrAfterIt) {
    const auto by_number =
        run(cli_test::with_loan("payment", {"--rate-change", "5:7.5", "--format", "json"}, kSmall));
    // April 2nd comes a day after payment 4, so the date must resolve to payment 5 on May 1st.
    const auto by_date = run(cli_test::with_loan(
        "payment", {"--rate-change", "2027-04-02:7.5", "--format", "json"}, kSmall));
    ASSERT_EQ(by_number.status, 0) << by_number.err;
    // Cuts from the figures key to the first closing brace after it, so the two spellings of the
    // change elsewhere in the output cannot make the runs differ. It relies on the figures holding
    // no nested object.
    const auto figures = [](const std::string& out) {
        const auto at = out.find("\"figures\"");
        return out.substr(at, out.find('}', at) - at);
    };
    EXPECT_EQ(figures(by_date.out), figures(by_number.out));
}

// The payment from a change on, and the payments and interest of the loan, as
// the figures and rows of the command line give them.
TEST(RateChange, SubcommandsTakeTheChangedSchedule) {
    const auto balance = run(cli_test::with_loan(
        "balance", {"--paid", "12", "--rate-change", "7:9", "--format", "csv", "--schedule"}, kSmall));
    ASSERT_EQ(balance.status, 0) << balance.err;
    const auto rows = lines_of(balance.out, "\r\n");
    // The balance after 12 payments is the end balance of row 12 (each row
    // of the CSV carries the figures).
    const std::string figures = rows[1];
    // Index 11 is row 12, and at() throws if the schedule is shorter.
    const std::string end12 = cli_test::column_of(balance.out, "end_balance").at(11);
    // The commas on both sides make the balance match a whole field, not a part of a longer
    // number.
    EXPECT_THAT(figures, HasSubstr("," + end12 + ","));

    // dropin: the loan with and without the extras both change their rate.
    const auto dropin = run(cli_test::with_loan(
        "dropin", {"--extra", "200", "--rate-change", "7:9", "--format", "json"}, kSmall));
    const auto dropin_same = run(cli_test::with_loan("dropin", {"--extra", "200", "--format", "json"}, kSmall));
    ASSERT_EQ(dropin.status, 0) << dropin.err;
    EXPECT_NE(dropin.out, dropin_same.out);

    // apr of the unrounded payments at a rate that "changes" to itself is
    // the note rate; a raise puts it between the two rates.
    const auto apr_same = run(cli_test::with_loan(
        "apr", {"--rate-change", "7:6", "--rounding", "none", "--format", "csv"}, kSmall));
    ASSERT_EQ(apr_same.status, 0) << apr_same.err;
    EXPECT_THAT(lines_of(apr_same.out, "\r\n")[1], HasSubstr(",6.0000000000,"));
    const auto apr_up = run(cli_test::with_loan(
        "apr", {"--rate-change", "7:9", "--rounding", "none", "--format", "csv"}, kSmall));
    const std::string line = lines_of(apr_up.out, "\r\n")[1];
    // Skips the seven characters of \",24.00,\" to the field after the term; stod then stops at
    // the next comma.
    const double apr = std::stod(line.substr(line.find(",24.00,") + 7));
    // 18 of the 24 payments are at 9 %, so the result must lie well above the starting 6 % and
    // still under 9 %.
    EXPECT_GT(apr, 6.5);
    EXPECT_LT(apr, 9);
}

TEST(RateChange, BatchTakesItAsAColumnLoanByLoan) {
    // The second loan puts two changes in one cell, separated by a space, one by number and one by
    // date. The empty cells of the third stand for options not given.
    const std::string input =
        "amount,rate,term,first,rate-change,keep-payment\n"
        "10000,6,24,2027-01-01,7:9,\n"
        "10000,6,24,2027-01-01,7:9 2027-12-01:4,true\n"
        "10000,6,24,2027-01-01,,\n";
    const auto r = cli_test::run_with_input({"batch", "payment", "--format", "json"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    // The figures of a single payment run with the same options, cut out as text, so that batch
    // must reproduce them character for character.
    const auto figures_alone = [](std::vector<std::string> more) {
        more.insert(more.end(), {"--format", "json"});
        const std::string out = run(cli_test::with_loan("payment", more, kSmall)).out;
        const auto at = out.find("\"figures\"");
        return out.substr(at, out.find('}', at) - at);
    };
    EXPECT_THAT(r.out, HasSubstr(figures_alone({"--rate-change", "7:9"})));
    EXPECT_THAT(r.out, HasSubstr(figures_alone(
                           {"--rate-change", "7:9", "--rate-change", "2027-12-01:4", "--keep-payment"})));
    // Searching from the third loan's own label keeps an earlier loan's figures from satisfying
    // the check.
    const auto third = r.out.rfind("\"loan\": 3");
    ASSERT_NE(third, std::string::npos) << r.out;
    EXPECT_THAT(r.out.substr(third), HasSubstr(figures_alone({})));
    // Shows that a change does alter the figures; without that, the matches above could hold even
    // if the column were ignored.
    EXPECT_NE(figures_alone({}), figures_alone({"--rate-change", "7:9"}));
}

TEST(RateChange, ReamortisedPaymentIsGnumericsPmt) {
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    // at is both the payment where the change starts and the row compared; periodic gives the same
    // new rate to the spreadsheet as a formula.
    struct Pmt {
        std::vector<std::string> terms;
        long at;
        double rate;      // percent, from payment `at`
        int per_year;
        std::string periodic;  // the new rate a period, as a formula
    };
    // In the last case EFFECT turns the semiannual rate into a yearly one and NOMINAL restates it
    // for 26 periods, the same conversion as period_rate makes.
    const std::vector<Pmt> cases = {
        {{}, 61, 9.5, 12, "9.5/100/12"},
        {{"--per-year", "26"}, 131, 6.1, 26, "6.1/100/26"},
        {{"--per-year", "26", "--compounding", "semiannual"}, 131, 6.1, 26,
         "NOMINAL(EFFECT(6.1/100,2),26)/26"},
    };
    std::vector<std::string> formulas;
    std::vector<double> ours;
    for (const Pmt& c : cases) {
        // std::to_string writes a double with six decimals, as in 61:9.500000, which is just
        // within what a rate may have.
        std::vector<std::string> args{"payment", "--amount", "250000", "--rate", "5.25", "--term",
                                      "300", "--schedule", "--format", "csv", "--rate-change",
                                      std::to_string(c.at) + ":" + std::to_string(c.rate)};
        args.insert(args.end(), c.terms.begin(), c.terms.end());
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = lines_of(cli_test::table_of(r.out), "\r\n");
        // The columns: payment, date, balance, principal, interest, ...
        const auto cells = [](const std::string& line) {
            std::vector<std::string> out;
            std::size_t from = 0;
            for (std::size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1)
                out.push_back(line.substr(from, at - from));
            out.push_back(line.substr(from));
            return out;
        };
        // Row 0 is the header, so the payment number is the index as it stands.
        const auto row = cells(rows[static_cast<std::size_t>(c.at)]);
        ours.push_back(std::stod(row[3]) + std::stod(row[4]));
        // PMT returns the opposite sign of the present value, hence the minus before the balance.
        // The count includes the changed payment: 300 - 61 + 1 = 240.
        formulas.push_back("=PMT(" + c.periodic + "," + std::to_string(300 - c.at + 1) + ",-" +
                           row[2] + ")");
    }
    const auto values = testing_support::gnumeric_values(formulas);
    ASSERT_TRUE(values.has_value());
    for (std::size_t k = 0; k < ours.size(); ++k)
        EXPECT_NEAR(ours[k], (*values)[k], 0.006) << formulas[k];
}

}  // namespace

namespace {

// The first rate uses three digits and all six decimals, so it strains the width of the lines.
TEST(RateChange, TextMarksTheRowsWhereTheRateChangesWithin80Columns) {
    for (const char* rounding : {"none", "cents"}) {
        const auto r = run(cli_test::with_loan(
            "payment",
            {"--schedule", "--rounding", rounding, "--rate-change", "3:999.123456",
             "--rate-change", "12/31/2027:4.25"},
            kSmall));
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& line : lines_of(r.out)) EXPECT_LE(line.size(), 80u) << line;
        EXPECT_THAT(r.out, HasSubstr("* 999.123456 % a year from payment 3, the payment re-amortised"));
        EXPECT_THAT(r.out, HasSubstr("* 4.25 % a year from the payment on or after 12/31/2027"));
        std::vector<std::string> marked;
        for (const std::string& line : lines_of(r.out))
            if (line.size() > 6 && line[0] == ' ' && line.find('*') < 6) marked.push_back(line.substr(0, 6));
        // Payment 3, and payment 13 (January 1st 2028), in each block of columns.
        const std::size_t blocks = std::string(rounding) == "cents" ? 2 : 1;
        // The count is asserted before the first two marks are read by index; with cents there are
        // two blocks, so four marks.
        ASSERT_EQ(marked.size(), 2 * blocks) << r.out;
        EXPECT_EQ(marked[0], "    *3");
        EXPECT_EQ(marked[1], "   *13");
    }
}

}  // namespace

namespace {

// A change at the first payment is a loan at that rate from the start, with
// every other term: the rows, payments and figures the same.
TEST(RateChange, ChangeAtTheFirstPaymentIsTheLoanAtThatRate) {
    // The empty entry is the plain monthly loan; the others combine the change with options that
    // alter dates, compounding or the payment itself.
    const std::vector<std::vector<std::string>> terms = {
        {},
        {"--funded", "2026-11-20"},
        {"--in-advance", "--residual", "1000"},
        {"--per-year", "26", "--compounding", "semiannual"},
        {"--compounding", "daily"},
        {"--interest-only", "6"},
        {"--per-year", "52", "--accelerated"},
    };
    for (const char* rounding : {"none", "cents"})
        for (const auto& t : terms) {
            std::vector<std::string> base{"payment", "--amount", "10000", "--term", "24",
                                          "--first", "2027-01-01", "--schedule", "--format",
                                          "csv", "--rounding", rounding};
            base.insert(base.end(), t.begin(), t.end());
            // Both runs share every other option. The 6 % in the first must leave no trace, since
            // the change replaces it before any payment is made.
            std::vector<std::string> changed = base, at_rate = base;
            changed.insert(changed.end(), {"--rate", "6", "--rate-change", "1:11.5"});
            at_rate.insert(at_rate.end(), {"--rate", "11.5"});
            const auto a = run(changed), b = run(at_rate);
            ASSERT_EQ(a.status, 0) << a.err;
            ASSERT_EQ(b.status, 0) << b.err;
            // Past the loan's inputs (its rate differs), every column the same.
            const auto tail = [](const std::string& csv) {
                std::string out;
                // Drops the first two columns and keeps the rest from the second comma on. A line
                // with fewer than two commas would make substr throw.
                for (const std::string& line : lines_of(csv, "\r\n"))
                    out += line.substr(line.find(',', line.find(',') + 1)) + "\n";
                return out;
            };
            EXPECT_EQ(tail(a.out), tail(b.out)) << rounding << " " << (t.empty() ? "" : t[0]);
        }
}

// By the day: each row's interest is its balance x the rate in force x its
// days / 365, the payment re-amortised at the rate / 12.
TEST(RateChange, ByTheDayEachRowTakesTheRateInForce) {
    const auto r = run({"payment", "--amount", "10000", "--rate", "6", "--term", "12", "--first",
                        "2027-01-15", "--compounding", "daily", "--rate-change", "4:12",
                        "--rounding", "cents", "--schedule", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = lines_of(cli_test::table_of(r.out), "\r\n");
    ASSERT_EQ(rows.size(), 13u);
    // The first entry counts from December 15th 2026 to the first payment, and row k uses entry k
    // - 1.
    const int days[] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};  // to each 15th of 2027
    for (std::size_t k = 1; k < rows.size(); ++k) {
        std::vector<double> cell;
        // Starts after the second comma, because the payment number and the date are not among the
        // amounts to convert.
        std::size_t from = rows[k].find(',', rows[k].find(',') + 1) + 1;
        for (std::size_t at; (at = rows[k].find(',', from)) != std::string::npos; from = at + 1)
            cell.push_back(std::stod(rows[k].substr(from, at - from)));
        cell.push_back(std::stod(rows[k].substr(from)));
        // balance, principal, interest, accrued, end, paid
        const double rate = k >= 4 ? 0.12 : 0.06;
        // Row 1 is 10000 x 0.06 x 31 / 365 = 50.958, so 50.96. Both sides are whole cents, so a
        // tolerance under one cent accepts only the same cent.
        EXPECT_NEAR(cell[2], std::round(cell[0] * rate * days[k - 1] / 365 * 100) / 100, 0.0051)
            << rows[k];
        // The new payment starts at this row: 12 % over 12 is 0.01 a month, and 12 - 4 + 1 = 9
        // payments are left. The expected value is unrounded, so the tolerance allows half a cent.
        if (k == 4) {
            const double i = 0.01;
            EXPECT_NEAR(cell[5], cell[0] * i / (1 - std::pow(1 + i, -9.0)), 0.0051) << rows[k];
        }
    }
}

}  // namespace
