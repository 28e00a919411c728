// Workbooks of loans paid in advance or owing a residual, of extra payments
// beside the loan's other terms, and of drop-ins beside them: recalculated
// after an input changes, their rows and figures are the program's for the
// new inputs, the payoff moving earlier and later.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/xlsx_moves.h"

namespace {

using namespace xlsx_sheet;

using Figures = std::vector<std::pair<std::string, std::string>>;

const Figures kPaymentFigures = {{"Periodic payment", "payment"},
                                 {"Interest paid", "interest_paid"},
                                 {"Total amount paid", "total_paid"}};
const Figures kExtraFigures = {{"Payments made", "payments_made"},
                               {"Extra principal paid", "extra_paid"},
                               {"Interest saved", "interest_saved"}};

// The figures of a payment, with those of its extras, in whole cents with
// its final payment.
Figures payment_figures(bool cents, bool extras) {
    Figures f = kPaymentFigures;
    if (extras) f.insert(f.end(), kExtraFigures.begin(), kExtraFigures.end());
    if (cents) f.push_back({"Final payment", "final_payment"});
    return f;
}

std::vector<std::string> rounded(std::vector<std::string> args, bool cents) {
    args.insert(args.end(), {"--schedule", "--rounding", cents ? "cents" : "none"});
    return args;
}

}  // namespace

// Paid in advance (the first payment on the funding date, without interest)
// and owing a residual with the last: a changed amount, rate, residual or
// timing, and extras that pay the loan off sooner or later.
TEST_F(XlsxTest, RecalculatedInAdvanceAndWithAResidualGivesTheProgramsRows) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        const std::string in = cents ? " in whole cents" : "";
        const auto payment = [&](const std::string& amount, const std::string& rate,
                                 std::vector<std::string> more) {
            std::vector<std::string> args = {"payment", "--amount", amount,    "--rate",
                                             rate,      "--term",   "36",      "--first",
                                             "2024-01-31"};
            args.insert(args.end(), more.begin(), more.end());
            return rounded(args, cents);
        };
        const std::vector<std::string> both = {"--in-advance", "--residual", "5000"};
        const Figures figures = payment_figures(cents, false);
        moves.push_back({"in advance with a residual, a larger amount" + in,
                         payment("20000", "7", both),
                         {{"Loan amount", "26000"}},
                         payment("26000", "7", both),
                         figures});
        moves.push_back({"in advance with a residual at 9 %" + in,
                         payment("20000", "7", both),
                         {{"Interest rate", "0.09"}},
                         payment("20000", "9", both),
                         figures});
        moves.push_back({"the residual dropped" + in,
                         payment("20000", "7", both),
                         {{"Residual", "0"}},
                         payment("20000", "7", {"--in-advance", "--residual", "0"}),
                         figures});
        moves.push_back({"paid in arrears instead" + in,
                         payment("20000", "7", both),
                         {{"Payments in advance (1 yes, 0 no)", "0"}},
                         payment("20000", "7", {"--residual", "5000"}),
                         figures});
        moves.push_back({"paid in advance instead" + in,
                         payment("20000", "7", {"--residual", "5000"}),
                         {{"Payments in advance (1 yes, 0 no)", "1"}, {"Residual", "1500"}},
                         payment("20000", "7", {"--in-advance", "--residual", "1500"}),
                         figures});
        const std::vector<std::string> quarterly = {"--in-advance", "--per-year",    "4",
                                                    "--compounding", "monthly"};
        moves.push_back({"quarterly in advance compounded monthly" + in,
                         payment("20000", "7", quarterly),
                         {{"Loan amount", "9000"}},
                         payment("9000", "7", quarterly),
                         figures});
        // Paid back in advance with a residual: a lower payment takes longer,
        // a smaller amount less.
        const auto payback = [&](const std::string& amount, const std::string& pay) {
            return rounded({"payback", "--amount", amount, "--rate", "6", "--payment", pay,
                            "--in-advance", "--residual", "2000", "--first", "2024-01-31"},
                           cents);
        };
        Figures paid_back = {{"Paid back in", "term"},
                             {"Total interest paid", "interest_paid"},
                             {"Estimated total paid", "total_paid"}};
        if (cents) paid_back.push_back({"Final payment", "final_payment"});
        moves.push_back({"payback in advance at a lower payment" + in, payback("10000", "1000"),
                         {{"Periodic payment", "700"}}, payback("10000", "700"), paid_back});
        moves.push_back({"payback in advance of less" + in, payback("10000", "1000"),
                         {{"Loan amount", "8000"}}, payback("8000", "1000"), paid_back});
    }
    expect_moves(moves);
}
