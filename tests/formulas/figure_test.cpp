// The calculators' declared figures: one key a figure, each with its label,
// and the ruled lines' page text the screen's with hyphens.
#include "formulas/figure.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "formulas/balance_result.h"
#include "formulas/drop_in_result.h"
#include "formulas/interest_result.h"
#include "formulas/payback_result.h"
#include "formulas/payment_result.h"

namespace {

TEST(Figure, RuledLinesPrintTheRuleAsHyphens) {
    const formulas::RuledLines l = formulas::ruled(16, 19, 10, "Periodic Payment ───> $ ", "5.00");
    EXPECT_EQ(l.screen.row, 16);
    EXPECT_EQ(l.screen.text, "Periodic Payment ───> $ 5.00");
    EXPECT_EQ(l.page.row, 19);
    EXPECT_EQ(l.page.col, 10);
    EXPECT_EQ(l.page.text, "Periodic Payment ---> $ 5.00");
}

// A key twice would be two CSV columns of one name; a key without a label an
// empty line of text.
TEST(Figure, EachCalculatorNamesEveryFigureOnceWithALabel) {
    const std::pair<const char*, formulas::Figures> declared[] = {
        {"payment", formulas::figures_of(formulas::PaymentResult{})},
        {"balance", formulas::figures_of(formulas::BalanceResult{})},
        {"payback", formulas::figures_of(formulas::PaybackResult{})},
        {"payback too long", formulas::figures_of(formulas::PaybackResult{.too_long = true})},
        {"dropin", formulas::figures_of(formulas::DropInResult{})},
        {"interest", formulas::figures_of(formulas::InterestResult{})},
    };
    for (const auto& [name, figures] : declared) {
        SCOPED_TRACE(name);
        std::set<std::string> keys;
        for (const formulas::Figure& f : figures) {
            if (f.key.empty()) {
                // A line of the screen alone: it must show somewhere.
                EXPECT_TRUE(f.screen.row > 0 || f.page.row > 0);
                continue;
            }
            EXPECT_TRUE(keys.insert(std::string(f.key)).second) << f.key;
            EXPECT_FALSE(f.label.empty()) << f.key;
        }
        EXPECT_FALSE(keys.empty());
    }
}

// Without their lines (the command line's figures, once a loan) a calculator
// gives the same figures with a key, in the same order, with the same values.
TEST(Figure, WithoutTheirLinesTheKeyedFiguresAreTheSame) {
    const formulas::PaymentResult payment{.amount = 1000, .rate = 5, .term = 12, .payment = 85.61,
                                          .interest_paid = 27.29, .total_paid = 1027.29};
    const auto keyed = [](const formulas::Figures& figures) {
        std::vector<std::string> out;
        for (const formulas::Figure& f : figures)
            if (!f.key.empty())
                out.push_back(std::string(f.key) + "|" + std::string(f.label) + "|" +
                              std::to_string(static_cast<int>(f.kind)) + "|" +
                              (std::holds_alternative<double>(f.value)
                                   ? std::to_string(std::get<double>(f.value))
                                   : std::to_string(f.value.index())));
        return out;
    };
    const std::pair<formulas::Figures, formulas::Figures> both[] = {
        {formulas::figures_of(payment), formulas::figures_of(payment, formulas::Lines::left_out)},
        {formulas::figures_of(formulas::BalanceResult{}),
         formulas::figures_of(formulas::BalanceResult{}, formulas::Lines::left_out)},
    };
    for (const auto& [made, left_out] : both) {
        EXPECT_FALSE(keyed(made).empty());
        EXPECT_EQ(keyed(made), keyed(left_out));
        for (const formulas::Figure& f : left_out)
            EXPECT_TRUE(f.screen.text.empty() && f.page.text.empty());
    }
}

}  // namespace
