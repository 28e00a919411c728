// Workbooks of loans repaid in equal parts of principal, whose rate changes
// (the payment re-amortised or kept), and with an odd first period from the
// funding date: recalculated after the amount, a rate, a change's payment,
// the term or the funding date changes, their rows and figures are the
// program's for the new inputs, the payoff moving earlier and later.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/xlsx_moves.h"

namespace {

using namespace xlsx_sheet;

using Figures = std::vector<std::pair<std::string, std::string>>;
using Args = std::vector<std::string>;

Figures payment_figures(bool cents) {
    Figures f = {{"Periodic payment", "payment"},
                 {"Interest paid", "interest_paid"},
                 {"Total amount paid", "total_paid"}};
    if (cents) f.push_back({"Final payment", "final_payment"});
    return f;
}

// payment of `amount` at `rate` over `term` from January 31, 2024, with
// `more`, in the rounding asked for.
Args payment(const std::string& amount, const std::string& rate, const std::string& term,
             Args more, bool cents) {
    Args args = {"payment", "--amount", amount,    "--rate",     rate,
                 "--term",  term,       "--first", "2024-01-31", "--schedule"};
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--rounding", cents ? "cents" : "none"});
    return args;
}

}  // namespace

// The values a workbook stores, for a reader that does not recalculate, are
// the program's: the rows, each row's rate, and the level payment in force
// that the rate changes re-amortise, as recalculated.
TEST_F(XlsxTest, StoredValuesFollowTheRateChanges) {
    constexpr std::size_t kLevelColumn = 10;
    for (const bool whole_cents : {false, true}) {
        SCOPED_TRACE(whole_cents ? "in whole cents" : "unrounded");
        const Args args = payment("20000", "7", "60",
                                  {"--rate-change", "13:9", "--rate-change", "30:5"}, whole_cents);
        std::vector<std::string> rates;
        const Sheet csv = program_csv(args, nullptr, &rates);
        const fs::path book = workbook(args);
        const Sheet stored = read(book, false);
        const Sheet recalculated = read(book, true);
        expect_schedule(stored, csv);
        ASSERT_EQ(testing_support::cell(stored, 0, kLevelColumn), "Level payment");
        for (std::size_t i = 1; i <= csv.size(); ++i) {
            EXPECT_EQ(basis_points(testing_support::cell(stored, i, kRateColumn), false),
                      basis_points(rates[i - 1], true))
                << "rate of row " << i;
            EXPECT_EQ(cents(testing_support::cell(stored, i, kLevelColumn)),
                      cents(testing_support::cell(recalculated, i, kLevelColumn)))
                << "level payment of row " << i;
        }
        // The payment re-amortised at each change.
        EXPECT_NE(cents(testing_support::cell(stored, 12, kLevelColumn)),
                  cents(testing_support::cell(stored, 13, kLevelColumn)));
        EXPECT_NE(cents(testing_support::cell(stored, 29, kLevelColumn)),
                  cents(testing_support::cell(stored, 30, kLevelColumn)));
    }
}

// Equal parts of the principal: the amount, the rate and the term changed
// (a shorter term pays it off sooner), after payments of the interest alone
// and through a rate change, which keeps the part.
TEST_F(XlsxTest, RecalculatedWithEqualPrincipalGivesTheProgramsRows) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        const std::string in = cents ? " in whole cents" : "";
        const Args equal = {"--method", "equal-principal"};
        const auto loan = [&](const std::string& amount, const std::string& rate,
                              const std::string& term, Args more = {}) {
            more.insert(more.begin(), equal.begin(), equal.end());
            return payment(amount, rate, term, more, cents);
        };
        const Figures figures = payment_figures(cents);
        moves.push_back({"equal principal of more" + in, loan("20000", "7", "36"),
                         {{"Loan amount", "31237"}}, loan("31237", "7", "36"), figures});
        moves.push_back({"equal principal at 11 %" + in, loan("20000", "7", "36"),
                         {{"Interest rate", "0.11"}}, loan("20000", "11", "36"), figures});
        moves.push_back({"equal principal over a shorter term" + in, loan("20000", "7", "36"),
                         {{"Term of loan", "29"}}, loan("20000", "7", "29"), figures});
        const Args alone = {"--interest-only", "6"};
        moves.push_back({"equal principal after the interest alone for longer" + in,
                         loan("20000", "7", "36", alone),
                         {{"Interest alone for payments", "10"}},
                         loan("20000", "7", "36", {"--interest-only", "10"}), figures});
        moves.push_back({"equal principal through a rate change" + in,
                         loan("20000", "7", "36", {"--rate-change", "10:9"}),
                         {{"Rate change 1", "0.04"}, {"Rate change 1 from payment", "20"}},
                         loan("20000", "7", "36", {"--rate-change", "20:4"}), figures});
    }
    expect_moves(moves);
}

// Rate changes by payment and by date: the changed rate, the payment it
// comes with (the first payment's included, which makes it the loan's rate
// from the start), the loan's own rate and the amount each re-amortise from
// the change as the program does; a kept payment pays the loan off later at
// a higher rate and sooner at a lower one.
TEST_F(XlsxTest, RecalculatedWithRateChangesGivesTheProgramsRows) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        const std::string in = cents ? " in whole cents" : "";
        const Figures figures = payment_figures(cents);
        const auto loan = [&](const std::string& rate, const std::string& change,
                              Args more = {}) {
            Args changes = {"--rate-change", change, "--rate-change", "2025-08-15:5"};
            changes.insert(changes.end(), more.begin(), more.end());
            return payment("20000", rate, "60", changes, cents);
        };
        moves.push_back({"a higher first change" + in, loan("7", "13:9"),
                         {{"Rate change 1", "0.115"}}, loan("7", "13:11.5"), figures});
        moves.push_back({"the first change later" + in, loan("7", "13:9"),
                         {{"Rate change 1 from payment", "17"}}, loan("7", "17:9"), figures});
        moves.push_back({"the first change at the first payment" + in, loan("7", "13:9"),
                         {{"Rate change 1 from payment", "1"}}, loan("7", "1:9"), figures});
        moves.push_back({"a lower rate before the changes" + in, loan("7", "13:9"),
                         {{"Interest rate", "0.045"}}, loan("4.5", "13:9"), figures});
        moves.push_back({"within the interest alone" + in,
                         loan("7", "4:9", {"--interest-only", "6"}),
                         {{"Rate change 1", "0.1"}}, loan("7", "4:10", {"--interest-only", "6"}),
                         figures});
        moves.push_back(
            {"a larger amount" + in, loan("7", "13:9"), {{"Loan amount", "26000"}},
             payment("26000", "7", "60", {"--rate-change", "13:9", "--rate-change", "2025-08-15:5"},
                     cents),
             figures});
        // Every two weeks compounded twice a year, after the interest alone.
        const auto biweekly = [&](const std::string& second) {
            return payment("30000", "6", "130",
                           {"--per-year", "26", "--compounding", "semiannual", "--interest-only",
                            "10", "--rate-change", "40:8", "--rate-change", "90:" + second},
                           cents);
        };
        moves.push_back({"every two weeks compounded, the second change lower" + in,
                         biweekly("4.5"), {{"Rate change 2", "0.02"}}, biweekly("2"), figures});
        // The payment kept: the term moves.
        const auto kept = [&](const std::string& change, Args more = {}) {
            Args args = {"--rate-change", change, "--keep-payment"};
            args.insert(args.end(), more.begin(), more.end());
            return payment("20000", "7", "60", args, cents);
        };
        moves.push_back({"a kept payment at a higher rate" + in, kept("13:9"),
                         {{"Rate change 1", "0.12"}}, kept("13:12"), figures});
        moves.push_back({"a kept payment at a lower rate" + in, kept("13:9"),
                         {{"Rate change 1", "0.02"}}, kept("13:2"), figures});
        moves.push_back({"a kept payment weekly" + in, kept("30:6", {"--per-year", "52"}),
                         {{"Rate change 1", "0.1"}}, kept("30:10", {"--per-year", "52"}),
                         figures});
        // The balance after the payments made, by the rows.
        const auto balance = [&](const std::string& change) {
            Args args = payment("20000", "7", "60", {"--rate-change", change, "--paid", "30"}, cents);
            args[0] = "balance";
            return args;
        };
        moves.push_back({"a balance after a rate change" + in, balance("13:9"),
                         {{"Rate change 1", "0.03"}}, balance("13:3"),
                         {{"Periodic payment", "payment"},
                          {"Principal balance remaining", "balance"}}});
    }
    expect_moves(moves);
}

// Extra payments beside equal principal, rate changes (re-amortised and
// kept) and an odd first period: the same loan without the extras runs
// beside them for the interest saved, and a larger extra or amount moves the
// payoff.
TEST_F(XlsxTest, RecalculatedWithExtrasBesideTheseTermsGivesTheProgramsRows) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        const std::string in = cents ? " in whole cents" : "";
        Figures figures = payment_figures(cents);
        figures.insert(figures.end(), {{"Payments made", "payments_made"},
                                       {"Extra principal paid", "extra_paid"},
                                       {"Interest saved", "interest_saved"}});
        for (const auto& [name, terms] : std::vector<std::pair<std::string, Args>>{
                 {"equal principal", {"--method", "equal-principal"}},
                 {"a rate change", {"--rate-change", "13:10"}},
                 {"a kept payment", {"--rate-change", "13:10", "--keep-payment"}},
                 {"an odd first period", {"--funded", "2023-12-05"}}}) {
            const auto loan = [&](const std::string& amount, const std::string& extra) {
                Args more = terms;
                more.insert(more.end(), {"--extra", extra, "--extra-on", "20:3000"});
                return payment(amount, "7", "60", more, cents);
            };
            moves.push_back({name + " with more extra" + in, loan("20000", "100"),
                             {{"Extra to principal", "400"}}, loan("20000", "400"), figures});
            moves.push_back({name + " of more with extras" + in, loan("20000", "100"),
                             {{"Loan amount", "35000"}}, loan("35000", "100"), figures});
        }
    }
    expect_moves(moves);
}

// Drop-in plans repaid in equal parts of principal, through a rate change
// and with an odd first period: more extra, or a larger amount, moves the
// payoff; the plan's figures against the loan without the drop-ins.
TEST_F(XlsxTest, RecalculatedDropInsWithTheseTermsGiveTheProgramsRows) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        const std::string in = cents ? " in whole cents" : "";
        for (const auto& [name, terms] : std::vector<std::pair<std::string, Args>>{
                 {"equal principal", {"--method", "equal-principal"}},
                 {"a rate change", {"--rate-change", "13:10"}},
                 {"a kept payment", {"--rate-change", "13:10", "--keep-payment"}},
                 {"an odd first period", {"--first", "2024-01-31", "--funded", "2023-12-05"}}}) {
            const auto plan = [&](const std::string& amount, const std::string& extra) {
                Args args = {"dropin", "--amount", amount, "--rate", "7", "--term", "60",
                             "--extra", extra, "--start", "6", "--schedule", "--rounding",
                             cents ? "cents" : "none"};
                args.insert(args.end(), terms.begin(), terms.end());
                return args;
            };
            Figures figures = kDropinFigures;
            if (cents) figures.push_back({"Final payment", "final_payment"});
            moves.push_back({"a drop-in plan with " + name + ", more extra" + in,
                             plan("20000", "100"), {{"Extra to principal", "480"}},
                             plan("20000", "480"), figures});
            moves.push_back({"a drop-in plan with " + name + ", of more" + in,
                             plan("20000", "100"), {{"Loan amount", "33000"}},
                             plan("33000", "100"), figures});
            // Unrounded, 500.00 more from payment 6 on leaves a trace of a
            // cent after row 27, which pays the loan off.
            if (name == "equal principal" && !cents)
                moves.push_back({"a drop-in plan with equal principal, paid off to a trace",
                                 plan("20000", "100"), {{"Extra to principal", "500"}},
                                 plan("20000", "500"), figures});
        }
    }
    expect_moves(moves);
}

// An odd first period from the funding date, monthly, quarterly, twice a
// month and every two weeks: the first row's interest and the level payment
// follow a changed funding date (further back or nearer), amount and rate.
TEST_F(XlsxTest, RecalculatedWithAnOddFirstPeriodGivesTheProgramsRows) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        const std::string in = cents ? " in whole cents" : "";
        const Figures figures = payment_figures(cents);
        struct Loan {
            std::string name;
            Args terms;  // the frequency and the first payment
            std::string funded;
            // Funding dates to change to.
            std::vector<std::string> to;
        };
        const std::vector<Loan> loans = {
            {"monthly", {"--first", "2024-03-31"}, "2024-01-20", {"2024-02-29", "2023-04-05"}},
            {"quarterly", {"--per-year", "4", "--first", "2024-05-31"}, "2023-12-02",
             {"2024-02-29"}},
            {"twice a month", {"--per-year", "24", "--first", "2024-03-15"}, "2024-01-20",
             {"2024-02-16", "2024-02-29", "2023-12-31"}},
            {"every two weeks", {"--per-year", "26", "--first", "2024-03-15"}, "2024-01-20",
             {"2024-03-01"}},
        };
        for (const Loan& l : loans) {
            const auto loan = [&](const std::string& amount, const std::string& rate,
                                  const std::string& funded) {
                Args more = l.terms;
                more.insert(more.end(), {"--funded", funded});
                Args args = payment(amount, rate, "24", more, cents);
                // The first date is the loan's own.
                args.erase(args.begin() + 7, args.begin() + 9);
                return args;
            };
            for (const std::string& funded : l.to)
                moves.push_back({l.name + " funded " + funded + in,
                                 loan("20000", "7", l.funded),
                                 {{"Funded", funded}}, loan("20000", "7", funded), figures});
            moves.push_back({l.name + " of less at 12 %" + in, loan("20000", "7", l.funded),
                             {{"Loan amount", "12000"}, {"Interest rate", "0.12"}},
                             loan("12000", "12", l.funded), figures});
        }
        // A residual owed with the last payment, worth less the longer the
        // first period.
        const auto residual = [&](const std::string& funded, const std::string& owed) {
            return payment("20000", "7", "24", {"--funded", funded, "--residual", owed}, cents);
        };
        moves.push_back({"a residual funded earlier" + in, residual("2023-12-10", "5000"),
                         {{"Funded", "2023-11-02"}, {"Residual", "8000"}},
                         residual("2023-11-02", "8000"), figures});
    }
    expect_moves(moves);
}
