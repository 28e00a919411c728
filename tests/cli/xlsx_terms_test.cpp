// Workbooks of loans paid in advance or owing a residual, of extra payments
// beside the loan's other terms, and of drop-ins beside them: recalculated
// after an input changes, their rows and figures are the program's for the
// new inputs, the payoff moving earlier and later.
#include <gtest/gtest.h>

#include <algorithm>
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
            std::vector<std::string> args = {"payment", "--amount", amount,    "--rate",    rate,
                                             "--term",  "36",       "--first", "2024-01-31"};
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
        const std::vector<std::string> quarterly = {"--in-advance", "--per-year", "4",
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
        moves.push_back({"payback in advance at a lower payment" + in,
                         payback("10000", "1000"),
                         {{"Periodic payment", "700"}},
                         payback("10000", "700"),
                         paid_back});
        moves.push_back({"payback in advance of less" + in,
                         payback("10000", "1000"),
                         {{"Loan amount", "8000"}},
                         payback("8000", "1000"),
                         paid_back});
    }
    expect_moves(moves);
}

// Extra payments beside the loan's other terms: a compounded rate, interest
// by the day, accelerated payments, a balloon, payments of the interest
// alone, payments in advance with a residual. The same loan without the
// extras stands beside the rows for the interest they save; more extra pays
// the loan off sooner, less later.
TEST_F(XlsxTest, RecalculatedWithExtrasBesideOtherTermsGivesTheProgramsRows) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    struct Loan {
        std::string name;
        std::vector<std::string> terms;
        // The extra written, and the changes, each a move of its own, with
        // the options that give the program the changed loan.
        std::string extra;
        std::vector<std::pair<Changes, std::vector<std::string>>> moves;
    };
    const std::vector<Loan> loans = {
        {"biweekly compounded twice a year",
         {"--per-year", "26", "--compounding", "semiannual"},
         "40",
         {{{{"Extra to principal", "150"}}, {"--extra", "150"}},
          {{{"Extra to principal", "10"}}, {"--extra", "10"}}}},
        {"by the day with a one-off",
         {"--compounding", "daily", "--extra-on", "5:2000"},
         "150",
         {{{{"Loan amount", "30000"}}, {"--amount", "30000"}},
          {{{"Interest rate", "0.04"}}, {"--rate", "4"}}}},
        {"accelerated biweekly",
         {"--per-year", "26", "--accelerated"},
         "50",
         {{{{"Interest rate", "0.11"}}, {"--rate", "11"}},
          {{{"Extra to principal", "200"}}, {"--extra", "200"}}}},
        {"with a balloon",
         {"--balloon", "40"},
         "100",
         {{{{"Extra to principal", "20"}}, {"--extra", "20"}},
          {{{"Balloon with payment", "24"}}, {"--balloon", "24"}}}},
        {"the interest alone first",
         {"--interest-only", "12", "--extra-on", "3:4000"},
         "150",
         {{{{"Interest alone for payments", "20"}}, {"--interest-only", "20"}},
          {{{"Extra to principal", "400"}}, {"--extra", "400"}},
          // Within the interest alone the rows pay the interest alone,
          // whatever is left.
          {{{"One-off extra 1", "19500"}}, {"--extra-on", "3:19500"}}}},
        {"in advance with a residual",
         {"--in-advance", "--residual", "5000"},
         "200",
         {{{{"Extra to principal", "600"}}, {"--extra", "600"}},
          {{{"Extra to principal", "50"}}, {"--extra", "50"}}}},
    };
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        const std::string in = cents ? " in whole cents" : "";
        for (const Loan& l : loans) {
            // The loan's options, then those of a move, which come later and
            // so win.
            const auto payment = [&](const std::string& command,
                                     const std::vector<std::string>& changed) {
                std::vector<std::string> args = {command,      "--amount", "20000", "--rate",
                                                 "7",          "--term",   "60",    "--first",
                                                 "2024-01-31", "--extra",  l.extra};
                args.insert(args.end(), l.terms.begin(), l.terms.end());
                for (std::size_t k = 0; k < changed.size(); k += 2) {
                    const auto at = std::find(args.begin(), args.end(), changed[k]);
                    if (at != args.end()) {
                        *(at + 1) = changed[k + 1];
                    } else {
                        args.insert(args.end(), {changed[k], changed[k + 1]});
                    }
                }
                if (command == "balance") args.insert(args.end(), {"--paid", "20"});
                return rounded(args, cents);
            };
            for (const auto& [changes, options] : l.moves)
                moves.push_back({l.name + ": " + changes[0].first + " " + changes[0].second + in,
                                 payment("payment", {}), changes, payment("payment", options),
                                 payment_figures(cents, true)});
            // balance takes neither payments in advance nor a residual.
            if (l.terms[0] == "--in-advance") continue;
            moves.push_back({l.name + ": the balance of more" + in,
                             payment("balance", {}),
                             {{"Loan amount", "26000"}},
                             payment("balance", {"--amount", "26000"}),
                             {{"Principal balance remaining", "balance"},
                              {"Payments made", "payments_made"},
                              {"Interest saved", "interest_saved"}}});
        }
    }
    expect_moves(moves);
}

// Drop-in plans beside the loan's other terms: a rate compounded twice a
// year, interest by the day, a balloon and payments of the interest alone.
// The loan without the drop-ins runs beside them, so that its figures follow
// the changed inputs too.
TEST_F(XlsxTest, RecalculatedDropInsBesideOtherTermsGiveTheProgramsPlan) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    struct Plan {
        std::string name;
        std::vector<std::string> terms;
        std::vector<std::pair<Changes, std::vector<std::string>>> moves;
    };
    const std::vector<Plan> plans = {
        {"compounded twice a year",
         {"--compounding", "semiannual"},
         {{{{"Extra to principal", "400"}}, {"--extra", "400"}},
          {{{"Extra to principal", "20"}}, {"--extra", "20"}}}},
        {"by the day",
         {"--compounding", "daily", "--per-year", "26"},
         {{{{"Loan amount", "26000"}}, {"--amount", "26000"}},
          {{{"Loan amount", "9000"}}, {"--amount", "9000"}}}},
        // More drop-in pays the loan off before the balloon; less leaves
        // the balloon to pay it.
        {"with a balloon",
         {"--balloon", "40"},
         {{{{"Extra to principal", "500"}}, {"--extra", "500"}},
          {{{"Balloon with payment", "30"}}, {"--balloon", "30"}}}},
        {"the interest alone first",
         {"--interest-only", "12"},
         {{{{"Beginning period", "15"}}, {"--start", "15"}},
          {{{"Interest rate", "0.1"}}, {"--rate", "10"}}}},
    };
    Figures figures = kDropinFigures;
    std::vector<Move> moves;
    for (const bool cents : {false, true}) {
        const std::string in = cents ? " in whole cents" : "";
        if (cents) figures.push_back({"Final payment", "final_payment"});
        for (const Plan& p : plans) {
            const auto dropin = [&](const std::vector<std::string>& changed) {
                std::vector<std::string> args = {
                    "dropin",  "--amount",   "20000",   "--rate", "7",       "--term", "60",
                    "--first", "2024-01-31", "--extra", "150",    "--start", "4"};
                args.insert(args.end(), p.terms.begin(), p.terms.end());
                for (std::size_t k = 0; k < changed.size(); k += 2)
                    *(std::find(args.begin(), args.end(), changed[k]) + 1) = changed[k + 1];
                return rounded(args, cents);
            };
            for (const auto& [changes, options] : p.moves)
                moves.push_back({p.name + ": " + changes[0].first + " " + changes[0].second + in,
                                 dropin({}), changes, dropin(options), figures});
        }
    }
    expect_moves(moves);
}
