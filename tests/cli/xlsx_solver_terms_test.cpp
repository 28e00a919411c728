// The workbooks of the comparison grid and of the payback at other
// frequencies and compounding, from a funding date of its own and by the
// day: the grid's stored payments are the program's, and after its payments
// a year, its compounding, its rate, its amount or its funding date is
// changed in the file, the recalculated grid, or payback schedule and
// figures, are the program's for the new inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/xlsx_moves.h"

namespace {

using namespace xlsx_sheet;

// Arguments of a comparison grid that varies the amount by 5000 and the rate by 0.5 around 100000
// at 6, with the caller's terms added last. The rate is fixed here, so a case at another rate has
// to spell out its whole command.
std::vector<std::string> grid(std::vector<std::string> terms) {
    std::vector<std::string> args = {"compare",      "--amount", "100000", "--amount-range",
                                     "5000",         "--rate",   "6",      "--rate-range",
                                     "0.5",          "--term",   "260"};
    args.insert(args.end(), terms.begin(), terms.end());
    return args;
}

}  // namespace

TEST_F(XlsxTest, GridFollowsItsFrequencyAndCompounding) {
    const auto semiannual = grid({"--per-year", "26", "--compounding", "semiannual"});
    // No compounding is named here, so this grid takes the program's default for it, while the
    // other states its own.
    const auto weekly = grid({"--per-year", "52"});
    {
        // The braces end this trace with the block, so a failure in the changes below isn't
        // reported as one of the stored values. Reading with false takes the payments as the
        // program saved them, before any recalculation.
        SCOPED_TRACE("stored");
        expect_grid(read(workbook(semiannual, "semiannual.xlsx"), false), program_csv(semiannual));
        expect_grid(read(workbook(weekly, "weekly.xlsx"), false), program_csv(weekly));
    }
    // One cell edited in a written workbook, found by its label, and the command whose output the
    // recalculated grid must equal. Label and value are in the sheet's terms, expected in the
    // program's.
    struct Change {
        const char* name;
        std::vector<std::string> written;
        const char* label;
        const char* value;
        std::vector<std::string> expected;
    };
    // The same input can be spelled differently on each side: a rate of 0.075 in the sheet is 7.5
    // on the command line, and 12 compounding periods a year are "monthly". Each expected command
    // differs from the written one in the edited input alone.
    const std::vector<Change> changes = {
        {"payments a year", semiannual, "Payments a year", "52",
         grid({"--per-year", "52", "--compounding", "semiannual"})},
        {"compounding", semiannual, "Compounding periods a year", "12",
         grid({"--per-year", "26", "--compounding", "monthly"})},
        {"rate", weekly, "Interest rate", "0.075",
         {"compare", "--amount", "100000", "--amount-range", "5000", "--rate", "7.5",
          "--rate-range", "0.5", "--term", "260", "--per-year", "52"}},
    };
    // Every change starts from a workbook of its own, named after the case, so no edit carries
    // over into the next. Reading with true compares the recalculated values, not those saved with
    // the file.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        expect_grid(read(changed(workbook(c.written, std::string(c.name) + ".xlsx"), c.label,
                                 c.value),
                         true),
                    program_csv(c.expected));
    }
}

TEST_F(XlsxTest, PaybackFollowsItsFrequencyAndCompounding) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        // Captures the pass's rounding, so the written loan and the expected one always round
        // alike and a move differs only in what its caller passes.
        const auto payback = [&](const std::string& amount, const std::string& per_year,
                                 const std::string& compounding) {
            std::vector<std::string> args = {"payback",    "--amount",   amount,
                                             "--rate",     "6",          "--payment",
                                             "500",        "--per-year", per_year,
                                             "--compounding", compounding, "--first",
                                             "02/01/2024", "--schedule"};
            if (cents) args.insert(args.end(), {"--rounding", "cents"});
            return args;
        };
        // Pairs of a label in the sheet and the name of the same figure in the program's output.
        // Built anew in each pass, so the final payment is compared in whole cents only.
        std::vector<std::pair<std::string, std::string>> figures = {
            {"Paid back in", "term"},
            {"Total interest paid", "interest_paid"},
            {"Estimated total paid", "total_paid"}};
        if (cents) figures.push_back({"Final payment", "final_payment"});
        const std::string in = cents ? " in whole cents" : "";
        // The common start of the three moves below. They don't build on one another: the one
        // compounded monthly is back at 26 payments a year.
        const auto written = payback("100000", "26", "semiannual");
        moves.push_back({"amount up" + in, written, {{"Loan amount", "150000"}},
                         payback("150000", "26", "semiannual"), figures});
        moves.push_back({"weekly" + in, written, {{"Payments a year", "52"}},
                         payback("100000", "52", "semiannual"), figures});
        moves.push_back({"compounded monthly" + in, written, {{"Compounding periods a year", "12"}},
                         payback("100000", "26", "monthly"), figures});
    }
    // Both passes are gathered first and checked in one call, six moves in all; the suffix in
    // their names tells the roundings apart.
    expect_moves(moves);
}

TEST_F(XlsxTest, PaybackFollowsItsFundingDateAndInterestByTheDay) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        // The first payment stays on 02/01/2024 in every loan here, so a funding date among the
        // terms alone sets the length of the first period.
        const auto payback = [&](const std::string& amount, const std::string& pay,
                                 std::vector<std::string> terms) {
            std::vector<std::string> args = {"payback",   "--amount", amount,       "--rate",
                                             "6",         "--payment", pay,         "--first",
                                             "02/01/2024", "--schedule"};
            args.insert(args.end(), terms.begin(), terms.end());
            if (cents) args.insert(args.end(), {"--rounding", "cents"});
            return args;
        };
        std::vector<std::pair<std::string, std::string>> figures = {
            {"Paid back in", "term"},
            {"Total interest paid", "interest_paid"},
            {"Estimated total paid", "total_paid"}};
        if (cents) figures.push_back({"Final payment", "final_payment"});
        const std::string in = cents ? " in whole cents" : "";
        // 53 days before the first payment, so the first period is longer than a month.
        const std::vector<std::string> funded = {"--funded", "12/10/2023"};
        const std::vector<std::string> daily = {"--compounding", "daily"};
        const std::vector<std::string> daily_funded = {"--compounding", "daily", "--funded",
                                                       "12/10/2023"};
        // Funded four months and 12 days before: a term one longer than a
        // regular first period gives (14 and not 13, 18 and not 17).
        const std::vector<std::string> long_ago = {"--funded", "09/20/2023"};
        const std::vector<std::string> residual = {"--funded", "09/20/2023", "--residual",
                                                   "1000"};
        // At 15000 the first row's interest is a half cent exactly: in whole
        // cents it rounds up; unrounded, the sheet's noise in doubles
        // either side of it is as right as the program's.
        const std::string up = cents ? "15000" : "15500";
        moves.push_back({"funded, amount up" + in, payback("10000", "500", funded),
                         {{"Loan amount", up}}, payback(up, "500", funded), figures});
        // Two cells change together, the date written year first in the sheet and month first for
        // the program. This is the term of 14: 10000 at 800 a payment would take 13 after a
        // regular first month, but the interest of the longer period leaves a remainder for one
        // more.
        moves.push_back({"funded earlier, paying more" + in, payback("10000", "500", funded),
                         {{"Funded", "2023-09-20"}, {"Periodic payment", "800"}},
                         payback("10000", "800", long_ago), figures});
        // Funding date and residual stay, and only the amount falls. This is the term of 18: the
        // last payment also settles the residual of 1000, so the payments of 500 have to bring
        // 9000 down only that far.
        moves.push_back({"funded with a residual, amount down" + in,
                         payback("12000", "500", residual), {{"Loan amount", "9000"}},
                         payback("9000", "500", residual), figures});
        moves.push_back({"by the day, amount up" + in, payback("10000", "500", daily),
                         {{"Loan amount", "15000"}}, payback("15000", "500", daily), figures});
        // With interest by the day the starting date is changed under "Interest from", not
        // "Funded", though the program takes it as --funded in both cases. Moving it from
        // 12/10/2023 to 01/05/2024 cuts the first period from 53 days to 27.
        moves.push_back({"by the day from a later day, paying more" + in,
                         payback("10000", "500", daily_funded),
                         {{"Interest from", "2024-01-05"}, {"Periodic payment", "800"}},
                         payback("10000", "800",
                                 {"--compounding", "daily", "--funded", "01/05/2024"}),
                         figures});
    }
    expect_moves(moves);
}
