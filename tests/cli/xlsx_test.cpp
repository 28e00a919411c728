// The xlsx workbook read back by Gnumeric (and LibreOffice, where it is
// installed): the values it stores are the program's, and its formulas,
// recalculated after an input is changed in the file, give the program's
// table and figures for the new input, however far the payoff moves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/run.h"
#include "cli/xlsx_moves.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using namespace xlsx_sheet;

// One command line to compare, with a name that goes into the test's trace. The args hold the
// whole command, its name first, so the same vector can make both the workbook and the CSV.
struct Case {
    const char* name;
    std::vector<std::string> args;
};

}  // namespace

// Reads the workbook without recalculation and checks it against the program's CSV for the same
// arguments, so a wrong cached value shows up even where the formula beside it is right.
TEST_F(XlsxTest, StoredValuesAreTheProgramsSchedules) {
    // The cases mix the commands with terms that are not whole, first dates late in a month
    // (January 29 and 31, March 31) and both roundings. Payback is spelled out in full because it
    // takes a payment in place of a term, so the shared loan arguments of with_loan do not fit it.
    const std::vector<Case> cases = {
        {"payment", with_loan("payment", {"--first", "02/01/2024", "--schedule"})},
        {"fractional term", with_loan("payment", {"--first", "01/31/2023", "--schedule"},
                                      {"--amount", "25000", "--rate", "6.5", "--term", "48.5"})},
        {"balance", with_loan("balance", {"--paid", "12", "--schedule"})},
        {"payback",
         {"payback", "--amount", "100000", "--rate", "10", "--payment", "1000", "--schedule"}},
        {"dropin", with_loan("dropin",
                             {"--first", "03/31/2023", "--extra", "100", "--start", "5",
                              "--periods", "40", "--schedule"},
                             {"--amount", "100000", "--rate", "10", "--term", "360"})},
        {"payment in whole cents",
         with_loan("payment", {"--first", "01/29/2023", "--schedule", "--rounding", "cents"},
                   {"--amount", "12345", "--rate", "8.25", "--term", "36"})},
        {"dropin in whole cents",
         with_loan("dropin",
                   {"--extra", "250", "--start", "3", "--periods", "20", "--schedule", "--rounding",
                    "cents"},
                   {"--amount", "20000", "--rate", "7.5", "--term", "60"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides come from c.args, so the CSV is the expected table for exactly the options
        // the workbook was written with. The false given to read goes with stored values; the
        // tests that recalculate pass true.
        const Sheet csv = program_csv(c.args);
        const Sheet sheet = read(workbook(c.args), false);
        expect_schedule(sheet, csv);
    }
}

// Checks the stored values of the compare grid against the CSV, then two rates of its header row
// directly. A low rate of 2 % in steps of 1 % is chosen so that part of the grid would fall below
// zero, and the term of 120.5 brings in a fraction of a period.
TEST_F(XlsxTest, StoredValuesAreTheProgramsGrid) {
    const std::vector<std::string> args = {"compare", "--amount", "20000", "--amount-range",
                                           "10000",   "--rate",   "2",     "--rate-range",
                                           "1",       "--term",   "120.5"};
    const Sheet sheet = read(workbook(args), false);
    expect_grid(sheet, program_csv(args));
    // The rates over the grid as fractions, the three below zero at zero.
    EXPECT_EQ(testing_support::number(sheet, 0, 1), 0);
    // Column 9 is four steps of 1 % above the middle rate: 2 + 4 * 1 = 6 %, held as 0.06. A double
    // comparison is used because the fraction has no exact binary form.
    EXPECT_DOUBLE_EQ(testing_support::number(sheet, 0, 9), 0.06);
}

TEST_F(XlsxTest, FiguresAreStoredWithTheirValues) {
    // There is no --schedule here, so the CSV is a single row of inputs and figures, in place of
    // the table the other payment tests ask for.
    const auto args = with_loan("payment", {"--first", "02/01/2024"});
    const Sheet sheet = read(workbook(args), false);
    // The inputs and figures beside the schedule: label, then value.
    const auto value_of = [&](const std::string& label) { return ::value_of(sheet, label); };
    // The program's one CSV row of inputs and figures.
    const Sheet figures = program_csv(args);
    // These two stop the test before figures[0] is indexed below, which would be undefined on an
    // empty sheet. The width matters as well: the checks pick columns 0, 4, 5 and 6 by position,
    // so a column added to the CSV has to be followed here.
    ASSERT_EQ(figures.size(), 1u);
    ASSERT_EQ(figures[0].size(), 7u);
    EXPECT_EQ(cents(value_of("Loan amount")), cents(figures[0][0]));
    // A figure known apart from the program: 100,000 at 8 % over 360 months is 733.76 a month, or
    // 73376 cents. The comparisons around it set the workbook against the CSV, and alone they
    // would pass if both were wrong in the same way.
    EXPECT_EQ(cents(value_of("Periodic payment")), 73376);
    EXPECT_EQ(cents(value_of("Periodic payment")), cents(figures[0][4]));
    EXPECT_EQ(cents(value_of("Interest paid")), cents(figures[0][5]));
    EXPECT_EQ(cents(value_of("Total amount paid")), cents(figures[0][6]));
}

TEST_F(XlsxTest, RecalculatedAfterAnInputChangesGivesTheProgramsTable) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    // One edit of a workbook: it is written from the arguments in written, the input cell beside
    // label is set to value, and the recalculated sheet has to match the CSV of expected. The two
    // argument lists must differ in just that input, or the comparison fails for a reason other
    // than the formulas.
    struct Change {
        const char* name;
        std::vector<std::string> written;
        std::string label, value;
        std::vector<std::string> expected;
    };
    // The value is in the form the sheet holds, the arguments in the form the command line takes:
    // a rate of 0.0925 in the cell pairs with --rate 9.25, and 2023-01-29 with --first 01/29/2023.
    // The list is not const because the cases in whole cents are added below.
    std::vector<Change> changes = {
        {"amount of a payment schedule",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"}), "Loan amount", "150000",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"},
                   {"--amount", "150000", "--rate", "8", "--term", "360"})},
        // The date rule: January 29 in a year with and without February 29,
        // and the 31st of a month followed by a shorter one.
        {"first date on a January 29",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"},
                   {"--amount", "10000", "--rate", "5", "--term", "40"}),
         "First payment date", "2023-01-29",
         with_loan("payment", {"--first", "01/29/2023", "--schedule"},
                   {"--amount", "10000", "--rate", "5", "--term", "40"})},
        {"first date on a January 31",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"},
                   {"--amount", "10000", "--rate", "5", "--term", "40"}),
         "First payment date", "2023-01-31",
         with_loan("payment", {"--first", "01/31/2023", "--schedule"},
                   {"--amount", "10000", "--rate", "5", "--term", "40"})},
        {"first date on a March 31",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"},
                   {"--amount", "10000", "--rate", "5", "--term", "40"}),
         "First payment date", "2023-03-31",
         with_loan("payment", {"--first", "03/31/2023", "--schedule"},
                   {"--amount", "10000", "--rate", "5", "--term", "40"})},
        {"rate of a balance schedule", with_loan("balance", {"--paid", "12", "--schedule"}),
         "Interest rate", "0.0925",
         with_loan("balance", {"--paid", "12", "--schedule"},
                   {"--amount", "100000", "--rate", "9.25", "--term", "360"})},
        {"drop-in amount",
         with_loan("dropin", {"--first", "02/01/2024", "--extra", "100", "--schedule"},
                   {"--amount", "100000", "--rate", "10", "--term", "360"}),
         "Extra to principal", "150",
         // 150 a month pays the loan back sooner: the program's rows are the
         // sheet's first ones.
         with_loan("dropin", {"--first", "02/01/2024", "--extra", "150", "--schedule"},
                   {"--amount", "100000", "--rate", "10", "--term", "360"})},
    };
    // In whole cents: every row's interest, payment and end balance rounded as
    // the program rounds them, the last row paying the loan off.
    const std::vector<std::string> cents = {"--schedule", "--rounding", "cents"};
    // Puts the rounding options after the ones given, then hands the loan to with_loan. The
    // vectors come in by value, so appending to more leaves the caller's list alone. The name
    // cents here is the list of options just above and hides the function cents that another test
    // calls.
    const auto in_cents = [&](std::string command, std::vector<std::string> more,
                              std::vector<std::string> loan) {
        more.insert(more.end(), cents.begin(), cents.end());
        return with_loan(std::move(command), more, loan);
    };
    // The amount goes from 10,000 to 12,345 with the date, rate and term kept, so the rounding of
    // the payment and of every row has to be redone by the sheet.
    changes.push_back({"amount of a schedule in whole cents",
                       in_cents("payment", {"--first", "01/29/2023"},
                                {"--amount", "10000", "--rate", "8.25", "--term", "36"}),
                       "Loan amount", "12345",
                       in_cents("payment", {"--first", "01/29/2023"},
                                {"--amount", "12345", "--rate", "8.25", "--term", "36"})});
    // 1000 at 6.03 %: the first interest is 502.5 cents, half a cent rounded up.
    changes.push_back({"half a cent of interest",
                       in_cents("payment", {"--first", "02/01/2024"},
                                {"--amount", "2000", "--rate", "6.03", "--term", "12"}),
                       "Loan amount", "1000",
                       in_cents("payment", {"--first", "02/01/2024"},
                                {"--amount", "1000", "--rate", "6.03", "--term", "12"})});
    // Here the extra of 250 becomes 400 from period 3 on. The scheduled payment does not depend on
    // it, so a mismatch in this case points at the extra principal or at the rows after it.
    changes.push_back({"drop-in amount in whole cents",
                       in_cents("dropin", {"--extra", "250", "--start", "3"},
                                {"--amount", "20000", "--rate", "7.5", "--term", "60"}),
                       "Extra to principal", "400",
                       in_cents("dropin", {"--extra", "400", "--start", "3"},
                                {"--amount", "20000", "--rate", "7.5", "--term", "60"})});
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // The calls run from the inside out: write the workbook, change one cell in the file, then
        // read it with recalculation. Without the true, read would be asked for the stored values,
        // which still belong to the old input.
        const Sheet sheet = read(changed(workbook(c.written), c.label, c.value), true);
        expect_schedule(sheet, program_csv(c.expected));
    }

    const std::vector<std::string> grid = {"compare", "--amount", "50000", "--amount-range",
                                           "10000",   "--rate",   "10",    "--rate-range",
                                           "0.25",    "--term",   "360"};
    std::vector<std::string> wider = grid;
    // Index 4 is the value after --amount-range: compare, --amount, 50000, --amount-range, 10000.
    // Adding an option before it in grid would make this line overwrite something else.
    wider[4] = "30000";
    SCOPED_TRACE("amount range of a grid");
    // The grid gets a file name of its own. Changing the range from 10,000 to 30,000 moves the
    // amounts along the grid, so the headings and the payments under them both have to be
    // recalculated.
    expect_grid(read(changed(workbook(grid, "grid.xlsx"), "Amount range (+/-)", "30000"), true),
                program_csv(wider));
}

// The payoff moving earlier and later, whichever input moves it: every row,
// the blank ones after the payoff, the totals and the figures of the loan
// recalculated are the program's for the new inputs, in Gnumeric and in
// LibreOffice.
TEST_F(XlsxTest, RecalculatedWhenThePayoffMovesGivesTheProgramsRowsAndFigures) {
    // Changing a cell in the file depends on openpyxl, so where it is missing the test is reported
    // as skipped and not as failed.
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::vector<std::string> plain = {"--schedule"};
    const std::vector<std::string> whole_cents = {"--schedule", "--rounding", "cents"};
    // Builds a command line as command, options, rounding. The rounding is appended before the
    // command is put in front; for payback with --amount 80000 and the plain rounding the result
    // is payback --amount 80000 --schedule. The command has to come first, as it does in the other
    // argument lists.
    const auto loan = [](std::string command, std::vector<std::string> more,
                         const std::vector<std::string>& rounding) {
        more.insert(more.end(), rounding.begin(), rounding.end());
        more.insert(more.begin(), std::move(command));
        return more;
    };
    // The moves are gathered over both roundings and handed to expect_moves together at the end.
    // Each holds a name, the arguments written, the changes to the cells, the arguments expected
    // and the figures to compare as pairs of sheet label and CSV column.
    std::vector<Move> moves;
    const auto& dropin_figures = kDropinFigures;
    // The loop goes over pointers so that the next line can tell the two lists apart by address.
    // Looping over copies would make that comparison false both times, and the checks for whole
    // cents would drop out without a failure.
    for (const auto* rounding : {&plain, &whole_cents}) {
        const bool cents = rounding == &whole_cents;
        const std::string in = cents ? " in whole cents" : "";
        // A copy, because dropin_figures refers to the shared kDropinFigures. The final payment is
        // added to the copy for whole cents alone, and the next use of the shared list starts
        // without it.
        auto figures = dropin_figures;
        if (cents) figures.push_back({"Final payment", "final_payment"});
        // The term, first date and start of the extra are fixed here, so two calls can differ in
        // just the amount, the rate and the extra. That keeps the written and the expected command
        // lines in step.
        const auto dropin = [&](const std::string& amount, const std::string& rate,
                                const std::string& extra) {
            return loan("dropin",
                        {"--amount", amount, "--rate", rate, "--term", "360", "--first",
                         "02/01/2024", "--extra", extra, "--start", "5"},
                        *rounding);
        };
        // The starting workbook for all six drop-in moves: 100,000 at 10 % with 100 extra. The
        // comparisons with these three values below decide which cells are changed, so they have
        // to be altered together with this line.
        const auto written = dropin("100000", "10", "100");
        // 150,000 runs 28 rows past where 100,000 ended; 80,000 ends sooner.
        for (const auto& [amount, rate, extra] :
             std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"150000", "10", "100"},
                 {"80000", "10", "100"},
                 {"100000", "12", "100"},
                 {"100000", "7", "100"},
                 {"100000", "10", "40"},
                 {"100000", "10", "900"}}) {
            // Lists just the inputs that differ from the starting workbook. For 150000, 10 and 100
            // that is the loan amount alone; the rate and the extra stay as written.
            Changes changes;
            if (amount != "100000") changes.push_back({"Loan amount", amount});
            // The command line takes a percentage and the cell a fraction: 12 becomes 0.12,
            // written by std::to_string as 0.120000. Its six decimals are enough for the whole
            // percentages used here.
            if (rate != "10")
                changes.push_back({"Interest rate", std::to_string(std::stod(rate) / 100)});
            if (extra != "100") changes.push_back({"Extra to principal", extra});
            moves.push_back({"drop-in to " + amount + " at " + rate + " % with " + extra + in,
                             written, changes, dropin(amount, rate, extra), figures});
        }
        // Payback fixes the payment at 1,000 and finds the term, so any change of amount or rate
        // moves the number of rows.
        const auto payback = [&](const std::string& amount, const std::string& rate) {
            return loan("payback", {"--amount", amount, "--rate", rate, "--payment", "1000"},
                        *rounding);
        };
        std::vector<std::pair<std::string, std::string>> payback_figures = {
            {"Paid back in", "term"},
            {"Total interest paid", "interest_paid"},
            {"Estimated total paid", "total_paid"}};
        if (cents) payback_figures.push_back({"Final payment", "final_payment"});
        // The payment has to stay above the first month's interest or the loan would never be paid
        // back. At 110,000 and 10 % that interest is 916.67, as it is for 100,000 at 11 %. An
        // amount of 120,000 at 10 % would reach 1,000 exactly and leave nothing for principal.
        for (const auto& [amount, rate] : std::vector<std::pair<std::string, std::string>>{
                 {"80000", "10"}, {"110000", "10"}, {"100000", "8"}, {"100000", "11"}}) {
            Changes changes;
            if (amount != "100000") changes.push_back({"Loan amount", amount});
            if (rate != "10")
                changes.push_back({"Interest rate", std::to_string(std::stod(rate) / 100)});
            moves.push_back({"payback to " + amount + " at " + rate + " %" + in,
                             payback("100000", "10"), changes, payback(amount, rate),
                             payback_figures});
        }
    }
    // In whole cents a payment that rounds up pays a loan off before its
    // term: 100 at 0.01 % over 600 in 589 rows, 1,000 in all 600.
    const auto small = [&](const std::string& amount) {
        return loan(
            "payment",
            {"--amount", amount, "--rate", "0.01", "--term", "600", "--first", "02/01/2024"},
            whole_cents);
    };
    // The final payment has to stay the last entry: the moves for other payment frequencies leave
    // it out of the plain rounding by cutting one element off the end.
    const std::vector<std::pair<std::string, std::string>> payment_figures = {
        {"Periodic payment", "payment"},
        {"Interest paid", "interest_paid"},
        {"Total amount paid", "total_paid"},
        {"Final payment", "final_payment"}};
    moves.push_back({"cents payment paid off early",
                     small("1000"),
                     {{"Loan amount", "100"}},
                     small("100"),
                     payment_figures});
    // The reverse of the move before it. The file is written with a payoff at row 589, so the rows
    // up to 600 start blank and have to fill when the amount grows to 1,000.
    moves.push_back({"cents payment paid off at its term",
                     small("100"),
                     {{"Loan amount", "1000"}},
                     small("1000"),
                     payment_figures});
    // Payment 595 lies past row 589, where the loan of 100 is paid off, but before the end of the
    // loan of 1,000. The balance is therefore asked for once within the life of the loan and once
    // after it.
    const auto balance = [&](const std::string& amount) {
        return loan("balance",
                    {"--amount", amount, "--rate", "0.01", "--term", "600", "--paid", "595"},
                    whole_cents);
    };
    moves.push_back(
        {"cents balance of a loan paid off early",
         balance("1000"),
         {{"Loan amount", "100"}},
         balance("100"),
         {{"Principal balance remaining", "balance"}, {"Final payment", "final_payment"}}});

    // Paid other than monthly: the rate a period and the dates of the
    // payments a year (every 14 days, twice a month, every three months).
    for (const char* per_year : {"26", "24", "4"}) {
        for (const auto* rounding : {&plain, &whole_cents}) {
            const std::string in = std::string(" ") + per_year + " a year" +
                                   (rounding == &whole_cents ? " in whole cents" : "");
            // Adds the shared loan of 60 payments at 7 % and the frequency to the options of the
            // command. The amount is a parameter because it is the input changed in all three
            // moves below.
            const auto paid = [&](std::string command, const std::string& amount,
                                  std::vector<std::string> more) {
                more.insert(more.end(), {"--amount", amount, "--rate", "7", "--term", "60",
                                         "--per-year", per_year, "--first", "01/15/2024"});
                return loan(std::move(command), more, *rounding);
            };
            // The two roundings compare different figures. For whole cents the full list is used;
            // otherwise a new vector is built from all but its last pair, which drops the final
            // payment.
            moves.push_back({"payment" + in,
                             paid("payment", "10000", {}),
                             {{"Loan amount", "12000"}},
                             paid("payment", "12000", {}),
                             rounding == &whole_cents ? payment_figures
                                                      : std::vector(payment_figures.begin(),
                                                                    payment_figures.end() - 1)});
            moves.push_back({"balance" + in,
                             paid("balance", "10000", {"--paid", "20"}),
                             {{"Loan amount", "12000"}},
                             paid("balance", "12000", {"--paid", "20"}),
                             {{"Principal balance remaining", "balance"}}});
            auto figures = dropin_figures;
            if (rounding == &whole_cents) figures.push_back({"Final payment", "final_payment"});
            // Two inputs change in one file. The larger amount and the smaller extra both push the
            // payoff later, so the sheet has to fill more rows than it was written with.
            moves.push_back({"drop-in" + in,
                             paid("dropin", "10000", {"--extra", "100"}),
                             {{"Loan amount", "12000"}, {"Extra to principal", "40"}},
                             paid("dropin", "12000", {"--extra", "40"}),
                             figures});
        }
    }
    expect_moves(moves);
}

// Loans paid other than monthly, accelerated, at a compounded rate or with
// interest by the day: their workbooks recalculated after the amount, the
// rate or the extra payment changes give the program's rows and figures,
// in both roundings, however far the payoff moves.
TEST_F(XlsxTest, RecalculatedForEveryPaymentFrequencyAndCompoundingGivesTheProgramsRows) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::vector<std::pair<std::string, std::string>> payment_figures = {
        {"Periodic payment", "payment"},
        {"Interest paid", "interest_paid"},
        {"Total amount paid", "total_paid"}};
    // A loan to start from and the values to move it to. The amounts and rates are each tried
    // against the starting loan, never combined, and an empty list simply gives no move of that
    // kind.
    struct Loan {
        std::string name;
        std::vector<std::string> args;  // after the amount, the rate and the term
        std::string amount, rate, term;
        // Amounts and rates to change to, each in a move of its own.
        std::vector<std::string> amounts, rates;
    };
    // Several first dates sit at awkward places in the calendar: December 27 before a change of
    // year, February 26 and January 29 in a leap year, and an August 31 followed by months without
    // a 31st.
    const std::vector<Loan> loans = {
        // Paid until the loan is paid: a higher rate pays it off in fewer
        // fortnights, a lower one in more.
        {"accelerated biweekly",
         {"--per-year", "26", "--accelerated", "--first", "2024-01-29"},
         "20000",
         "8",
         "260",
         {},
         {"13", "3"}},
        {"weekly by the day",
         {"--per-year", "52", "--compounding", "daily", "--first", "2023-12-27"},
         "9000",
         "11",
         "150",
         {"4000"},
         {}},
        {"accelerated weekly by the day",
         {"--per-year", "52", "--accelerated", "--compounding", "daily", "--first", "2024-02-26"},
         "9000",
         "9",
         "260",
         {"15000"},
         {"18", "4"}},
        // Twice a month on the 15th and the month's last day (February's
        // 28th or 29th), compounded twice a year.
        {"semi-monthly compounded twice a year",
         {"--per-year", "24", "--compounding", "semiannual", "--first", "2023-01-15"},
         "50000",
         "6.375",
         "72",
         {"61234"},
         {"9"}},
        // Every two months from an August 31: the month's last day where it
        // has no 31st.
        {"every two months compounded yearly",
         {"--per-year", "6", "--compounding", "annual", "--first", "2024-08-31"},
         "12000",
         "7",
         "30",
         {"7000"},
         {"5.25"}},
        // 15,000 at 7 % compounded monthly: a row's interest of 4,168.5
        // cents at the exact rate, which the rows keep just below it.
        // Rates quoted in eighths and to six decimals, kept by the rows in
        // millionths of a percent.
        {"monthly at a rate in eighths",
         {"--first", "2024-01-31"},
         "200000",
         "6.375",
         "120",
         {"250000"},
         {"7.123456"}},
        {"monthly compounded monthly",
         {"--compounding", "monthly", "--first", "2027-01-15"},
         "10000",
         "7",
         "60",
         {"15000"},
         {}},
    };
    std::vector<Move> moves;
    for (const bool in_cents : {false, true}) {
        // The rounding is named in both passes here, as none or cents, and --schedule comes with
        // it, so every command line below asks for rows by appending this one list.
        const std::vector<std::string> rounding = {"--schedule", "--rounding",
                                                   in_cents ? "cents" : "none"};
        const std::string in = in_cents ? " in whole cents" : "";
        auto figures = payment_figures;
        if (in_cents) figures.push_back({"Final payment", "final_payment"});
        for (const Loan& l : loans) {
            // Puts the loan's own options between the amount, rate and term and the rounding. The
            // same lambda makes the written and the expected arguments, so frequency, compounding
            // and first date cannot drift apart between them.
            const auto payment = [&](const std::string& amount, const std::string& rate) {
                std::vector<std::string> args = {"payment", "--amount", amount, "--rate",
                                                 rate,      "--term",   l.term};
                args.insert(args.end(), l.args.begin(), l.args.end());
                args.insert(args.end(), rounding.begin(), rounding.end());
                return args;
            };
            for (const std::string& amount : l.amounts)
                moves.push_back({l.name + " to " + amount + in,
                                 payment(l.amount, l.rate),
                                 {{"Loan amount", amount}},
                                 payment(amount, l.rate),
                                 figures});
            // The cell takes the rate as a fraction. A rate of 7.123456 % needs eight decimals,
            // 0.07123456; std::to_string would cut it to 0.071235 and the sheet would be compared
            // with the program at another rate.
            for (const std::string& rate : l.rates)
                moves.push_back({l.name + " at " + rate + " %" + in,
                                 payment(l.amount, l.rate),
                                 {{"Interest rate", fraction(rate)}},
                                 payment(l.amount, rate),
                                 figures});
        }
        // The balance of a quarterly loan by its formula, and in whole cents
        // of an accelerated biweekly one by its rows.
        const auto balance = [&](const std::string& rate, std::vector<std::string> terms) {
            std::vector<std::string> args = {"balance", "--amount", "30000",     "--rate",
                                             rate,      "--term",   "40",        "--paid",
                                             "17",      "--first",  "2025-05-15"};
            args.insert(args.end(), terms.begin(), terms.end());
            args.insert(args.end(), rounding.begin(), rounding.end());
            return args;
        };
        // The name of the move is built from terms[1], so --per-year and its value have to stay at
        // the front of both lists.
        const auto terms = in_cents ? std::vector<std::string>{"--per-year", "26", "--accelerated"}
                                    : std::vector<std::string>{"--per-year", "4"};
        moves.push_back(
            {"balance " + terms[1] + " a year" + in,
             balance("6", terms),
             {{"Interest rate", "0.095"}},
             balance("9.5", terms),
             {{"Periodic payment", "payment"}, {"Principal balance remaining", "balance"}}});
        // Extra principal every fortnight: more pays the loan off sooner,
        // less later.
        const auto dropin = [&](const std::string& extra) {
            std::vector<std::string> args = {"dropin", "--amount", "25000",      "--rate",
                                             "7.25",   "--term",   "130",        "--per-year",
                                             "26",     "--first",  "2024-01-31", "--extra",
                                             extra,    "--start",  "4"};
            args.insert(args.end(), rounding.begin(), rounding.end());
            return args;
        };
        // The loop variable is a std::string so that the comparison with 300 is one of text; with
        // const char* it would compare addresses. The extra of 10 is tried in whole cents alone,
        // while 300 is tried in both roundings.
        for (const std::string extra : {"300", "10"})
            if (in_cents || extra == "300")
                moves.push_back({"biweekly drop-in of " + extra + in,
                                 dropin("60"),
                                 {{"Extra to principal", extra}},
                                 dropin(extra),
                                 {{"Scheduled payment", "payment"},
                                  {"Total interest without", "interest_without"},
                                  {"Total interest with", "interest_with"},
                                  {"Paid back with in", "periods_with"},
                                  {"Interest saved", "interest_saved"}}});
        // A balloon with payment 24 of 60, moved later and earlier.
        const auto balloon = [&](const std::string& amount, const std::string& k) {
            std::vector<std::string> args = {
                "payment",   "--amount", amount,    "--rate",     "6.5",        "--term", "60",
                "--balloon", k,          "--first", "2024-01-31", "--per-year", "26"};
            args.insert(args.end(), rounding.begin(), rounding.end());
            return args;
        };
        for (const auto& [amount, k] : std::vector<std::pair<std::string, std::string>>{
                 {"10000", "36"}, {"10000", "12"}, {"17000", "24"}}) {
            // The second assignment replaces the first and does not add to it. For 17000 the
            // balloon stays at payment 24, as written, so the amount is the one cell to change;
            // for 36 and 12 it is the balloon's payment.
            Changes changes = {{"Balloon with payment", k}};
            if (amount != "10000") changes = {{"Loan amount", amount}};
            moves.push_back({"balloon with payment " + k + " of " + amount + in,
                             balloon("10000", "24"), changes, balloon(amount, k), figures});
        }
        // The interest alone for the first 12 payments, then for 20.
        const auto interest_only = [&](const std::string& rate, const std::string& k) {
            std::vector<std::string> args = {"payment",    "--amount",        "10000", "--rate",
                                             rate,         "--term",          "60",    "--first",
                                             "2024-01-31", "--interest-only", k};
            args.insert(args.end(), rounding.begin(), rounding.end());
            return args;
        };
        moves.push_back({"interest alone for 20 payments" + in,
                         interest_only("6", "12"),
                         {{"Interest alone for payments", "20"}},
                         interest_only("6", "20"),
                         figures});
        moves.push_back({"interest alone at 9 %" + in,
                         interest_only("6", "12"),
                         {{"Interest rate", "0.09"}},
                         interest_only("9", "12"),
                         figures});
    }
    // Nothing is checked until this call. The loops above just describe the moves, so a return
    // before this line would let the test pass without comparing anything.
    expect_moves(moves);
}

// Extra payments of payment and balance: with every payment, every so many
// from a payment on, and one-off at a payment or a date. Their workbooks
// recalculated after the amount, the rate or the extra changes give the
// program's rows, extras and figures, the payoff moving earlier and later.
TEST_F(XlsxTest, RecalculatedWithExtraPaymentsGivesTheProgramsRowsAndExtras) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool in_cents : {false, true}) {
        const std::string in = in_cents ? " in whole cents" : "";
        // Declared inside the loop so that each rounding starts from the same six pairs. The
        // labels are those of the sheet and the second names those of the CSV.
        std::vector<std::pair<std::string, std::string>> figures = {
            {"Periodic payment", "payment"},        {"Interest paid", "interest_paid"},
            {"Total amount paid", "total_paid"},    {"Payments made", "payments_made"},
            {"Extra principal paid", "extra_paid"}, {"Interest saved", "interest_saved"}};
        if (in_cents) figures.push_back({"Final payment", "final_payment"});
        // The extras go at the end, which lets the balance below pass its --paid through the same
        // parameter.
        const auto payment = [&](const std::string& amount, const std::string& rate,
                                 std::vector<std::string> extras) {
            std::vector<std::string> args = {
                "payment",    "--amount",   amount,       "--rate",
                rate,         "--term",     "60",         "--first",
                "2024-01-31", "--schedule", "--rounding", in_cents ? "cents" : "none"};
            args.insert(args.end(), extras.begin(), extras.end());
            return args;
        };
        // An extra of 150 with payment 4 and every third one after it: 4, 7, 10 and so on.
        const std::vector<std::string> every_third = {"--extra", "150",           "--extra-from",
                                                      "4",       "--extra-every", "3"};
        // Three kinds of extra at once: 100 with every payment, 5,000 with payment 7 and 1,000 by
        // date. September 1 is not a payment date, as payments here fall on August 31 and
        // September 30. The sheet counts the one at payment 7 as one-off extra 1, which a move
        // below changes to 9,000 at payment 3.
        const std::vector<std::string> one_offs = {"--extra", "100",        "--extra-on",
                                                   "7:5000",  "--extra-on", "2024-09-01:1000"};
        // Copies in which the value after --extra is replaced. It is at index 1 of both lists, so
        // --extra has to stay their first option. They are the expected arguments for the moves
        // that change the extra in the sheet.
        std::vector<std::string> more = every_third, less = one_offs;
        more[1] = "900";
        less[1] = "20";
        for (const auto& [name, written, changes, expected] :
             std::vector<std::tuple<std::string, std::vector<std::string>, Changes,
                                    std::vector<std::string>>>{
                 {"more extra every third payment",
                  payment("20000", "7", every_third),
                  {{"Extra to principal", "900"}},
                  payment("20000", "7", more)},
                 {"a larger amount with one-offs",
                  payment("20000", "7", one_offs),
                  {{"Loan amount", "30000"}},
                  payment("30000", "7", one_offs)},
                 {"a higher rate with one-offs",
                  payment("20000", "7", one_offs),
                  {{"Interest rate", "0.11"}},
                  payment("20000", "11", one_offs)},
                 {"less extra with one-offs",
                  payment("20000", "7", one_offs),
                  {{"Extra to principal", "20"}},
                  payment("20000", "7", less)},
                 {"a one-off moved and grown",
                  payment("20000", "7", one_offs),
                  {{"One-off extra 1", "9000"}, {"Payment of one-off extra 1", "3"}},
                  payment(
                      "20000", "7",
                      {"--extra", "100", "--extra-on", "3:9000", "--extra-on", "2024-09-01:1000"})},
                 {"extras every two weeks",
                  payment("20000", "7", {"--per-year", "26", "--extra", "40"}),
                  {{"Loan amount", "12000"}},
                  payment("12000", "7", {"--per-year", "26", "--extra", "40"})},
             }) {
            moves.push_back({name + in, written, changes, expected, figures});
        }
        // Reuses the payment arguments and swaps the command in the first position, so the loan,
        // date and rounding are the same for both commands. The balance is taken after payment 20.
        const auto balance = [&](const std::string& amount) {
            std::vector<std::string> args =
                payment(amount, "7", {"--extra", "250", "--paid", "20"});
            args[0] = "balance";
            return args;
        };
        moves.push_back(
            {"balance with extras" + in,
             balance("20000"),
             {{"Loan amount", "40000"}},
             balance("40000"),
             {{"Principal balance remaining", "balance"}, {"Payments made", "payments_made"}}});
    }
    expect_moves(moves);
}

// What a person sees of a workbook, read with openpyxl: each input named,
// filled and noted "change me", the formulas reading those names; money in
// dollars, the rate a percentage, dates made from the row above; a payment
// and a rate column; an autofilter over the schedule and its headings on
// every printed page.
TEST_F(XlsxTest, AWorkbookAPersonCanRead) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const fs::path script = dir_ / "look.py";
    // The script prints one fact a line, its fields separated by bars. A cell with a fill or a
    // note is reported under the text of the cell to its left, so an input is found by its label
    // and has to stand directly right of it. From the schedule, rows 2 and 3 are printed with the
    // heading from row 1, the number format and the formula.
    testing_support::write_file(
        script,
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.active\n"
        "for d in wb.defined_names.definedName:\n"
        "    print('name|%s|%s' % (d.name, d.attr_text))\n"
        "print('autofilter|%s' % ws.auto_filter.ref)\n"
        "print('print titles|%s' % ws.print_title_rows)\n"
        "for v in ws.data_validations.dataValidation:\n"
        "    print('validation|%s|%s %s %s' % (v.sqref, v.type, v.formula1, v.formula2))\n"
        "for c in ws[1]:\n"
        "    if c.value:\n"
        "        for r in (2, 3):\n"
        "            cell = ws.cell(row=r, column=c.column)\n"
        "            print('row %d|%s|%s|%s' % (r, c.value, cell.number_format, cell.value))\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.comment or c.fill.fgColor.rgb not in (None, '00000000'):\n"
        "            print('marked|%s|%s|%s|%s' % (ws.cell(row=c.row, column=c.column - 1).value,\n"
        "                  c.fill.fgColor.rgb, (c.comment.text if c.comment else '').strip(),\n"
        "                  c.number_format))\n");
    // Writes a workbook, runs the script on it and returns what it printed as a map. The output
    // goes through a file because std::system hands back a status and no text.
    const auto look = [&](const std::vector<std::string>& args) {
        const fs::path book = workbook(args);
        const fs::path out = dir_ / "look.txt";
        const std::string command = std::string(kPython) + " '" + script.string() + "' '" +
                                    book.string() + "' > '" + out.string() + "'";
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot be used in a lambda that returns a map. After a failed run the map is short or
        // empty, and the checks that follow report it.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::map<std::string, std::string> seen;
        for (const auto& line : cli_test::lines_of(testing_support::read_file(out))) {
            // The key is the first field, and the second where there are more.
            const std::size_t first = line.find('|');
            // A line such as row 2|Rate|0.00%|=IF(...) is split at its second bar, giving the key
            // row 2|Rate and the rest as value, while autofilter|A1:J37 is split at its one bar.
            // With no bar at all, npos + 1 wraps to 0 and the whole line becomes both key and
            // value. A repeated key keeps the last line.
            const std::size_t second = line.find('|', first + 1);
            const std::size_t bar = second == std::string::npos ? first : second;
            seen[line.substr(0, bar)] = line.substr(bar + 1);
        }
        return seen;
    };
    const auto seen = look(with_loan("payment", {"--first", "02/01/2024", "--schedule"},
                                     {"--amount", "1000", "--rate", "5", "--term", "36"}));
    // The names the formulas refer to. Payment is among them although it is a calculated figure
    // and not an input.
    for (const char* name : {"Amount", "Rate", "Term", "First", "Payment"})
        EXPECT_TRUE(seen.count(std::string("name|") + name)) << name;
    // The inputs, and nothing else, filled and noted.
    for (const char* input :
         {"Loan amount", "Interest rate", "Term of loan", "First payment date"}) {
        // Fatal, because at on the next line throws for a missing key and would hide which input
        // was not marked.
        ASSERT_TRUE(seen.count(std::string("marked|") + input)) << input;
        EXPECT_THAT(seen.at(std::string("marked|") + input), HasSubstr("|change me|")) << input;
    }
    EXPECT_FALSE(seen.count("marked|Periodic payment"));
    // The number format is the last field the script prints for a marked cell, hence the match on
    // the end of the text.
    EXPECT_THAT(seen.at("marked|Interest rate"), ::testing::EndsWith("|0.00%"));
    EXPECT_THAT(seen.at("marked|Loan amount"), ::testing::EndsWith("|[$$-409]#,##0.00"));
    // The schedule's first rows: formats and formulas.
    EXPECT_EQ(seen.at("row 2|Balance"), "[$$-409]#,##0.00|=IF(A2=\"\",\"\",Amount)");
    // The row number in column A governs the whole row: when A2 is blank, the other cells give an
    // empty text. That is how rows past the payoff show nothing although their formulas remain.
    EXPECT_EQ(seen.at("row 2|Rate"), "0.00%|=IF(A2=\"\",\"\",Rate)");
    EXPECT_EQ(seen.at("row 2|Payment"), "[$$-409]#,##0.00|=IF(A2=\"\",\"\",Payment)");
    // A column of extra principal, 0 without extras.
    EXPECT_EQ(seen.at("row 2|Extra Principal"), "[$$-409]#,##0.00|=IF(A2=\"\",\"\",0)");
    EXPECT_EQ(seen.at("row 2|Interest"), "[$$-409]#,##0.00|=IF(A2=\"\",\"\",I2/12*C2)");
    EXPECT_EQ(seen.at("row 2|Date"), "mm/dd/yyyy|=IF(A2=\"\",\"\",First)");
    // Row 3 is the first whose date is derived from the one above, B2; row 2 takes the input
    // itself. The length limit keeps the formula readable and counts the format and its bar as
    // well, 11 characters of the 120.
    const std::string& date = seen.at("row 3|Date");
    EXPECT_THAT(date, ::testing::StartsWith("mm/dd/yyyy|"));
    EXPECT_THAT(date, HasSubstr("EOMONTH(B2,"));
    EXPECT_LT(date.size(), 120u) << date;
    // Header and 36 rows filtered; the header on every page.
    EXPECT_EQ(seen.at("autofilter"), "A1:J37");
    EXPECT_EQ(seen.at("print titles"), "$1:$1");
    // The term, beside its label in M4, no longer than the schedule's rows.
    EXPECT_EQ(seen.at("validation|M4"), "decimal 0.01 36.99");

    // A drop-in plan's inputs, in whole cents.
    const auto dropin = look(
        with_loan("dropin", {"--extra", "250", "--start", "3", "--schedule", "--rounding", "cents"},
                  {"--amount", "20000", "--rate", "7.5", "--term", "60"}));
    // The last two names belong to calculated cells, the loan without the extra payments. They are
    // named for the formulas to use, but the total interest without extras must not be marked as
    // an input, which the last check covers.
    for (const char* name : {"Extra", "Start", "Periods", "Interest_without", "Periods_without"})
        EXPECT_TRUE(dropin.count(std::string("name|") + name)) << name;
    for (const char* input : {"Extra to principal", "Beginning period", "For periods"})
        EXPECT_TRUE(dropin.count(std::string("marked|") + input)) << input;
    EXPECT_FALSE(dropin.count("marked|Total interest without"));
}
