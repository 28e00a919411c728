#include "calc/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/entry.h"
#include "calc/loan_entry.h"
#include "formulas/field_rules.h"
#include "formulas/figure.h"
#include "screen/keys.h"
#include "support/driver.h"

namespace {

using screen::key::End;
using screen::key::Enter;
using screen::key::Esc;
using screen::key::Left;
using testing_support::Driver;

// A calculator of the skeleton alone: the three loan fields, a pass counter
// for its figures, and its result menu with or without a one-row table.
struct Skeleton {
    Driver d;
    int passes = 0;
    bool with_table = false;
    std::vector<std::string> headings{"Only"};
    values::Table table{{values::Value{std::string("cell")}}};

    void start() {
        d.run([this](shell::App& app) {
            calc::LoanEntry entry(app, "SKELETON");
            calc::LoanForm form{.heading = "Skeleton"};
            form.prompts = {calc::amount_prompt(7, 10, "Amount ", entry.PV_AMT),
                            calc::rate_prompt(9, 10, "Rate ", entry.INT_RATE),
                            calc::term_prompt(11, 10, "Term ", entry.TERM)};
            calc::run_calculator(app, entry.routine, form, [&] {
                ++passes;
                const auto page = calc::show_results(
                    app, "Figures",
                    calc::shown_lines({formulas::ruled_figure(
                        "passes", "Passes", formulas::Kind::count, static_cast<double>(passes),
                        formulas::ruled(7, 7, 10, "Passes ──> ", std::to_string(passes)))}));
                std::optional<calc::MenuTable> shown;
                if (with_table) shown.emplace(calc::MenuTable{table, headings, headings});
                return calc::calculator_menu(app, entry.CH2, page, shown,
                                             {.with_table = {.view = 2,
                                                             .print = 22,
                                                             .screen_print = 43,
                                                             .recalc = 58,
                                                             .main_menu = 69},
                                              .without_table = {.screen_print = 10,
                                                                .recalc = 39,
                                                                .main_menu = 61}});
            });
            return 0;
        });
    }
};

TEST(Skeleton, AFailedCheckRestartsTheFormOnItsField) {
    Skeleton s;
    auto& d = s.d;
    s.start();
    d.fill({"100000", "0", "360"});
    EXPECT_NE(d.row(12).find("Invalid Interest amount, must be greater than zero"),
              std::string::npos);
    d.press(' ');
    // Back on the rate field, the other values kept; no figures worked out.
    EXPECT_EQ(d.screen().cursor_row(), 9);
    EXPECT_EQ(d.text(7, 18, 9), "   100000");
    EXPECT_EQ(s.passes, 0);
    d.fill({"8", ""});
    EXPECT_EQ(s.passes, 1);
    EXPECT_EQ(d.text(7, 10, 12), "Passes ──> 1");
}

// The menu's items stand at the columns given, with and without the table;
// Screen Print comes back to the menu, Re-Calc to the form, Main Menu and Esc
// leave the calculator.
TEST(Skeleton, TheResultMenuGoesAgainRecalculatesAndLeaves) {
    struct Case {
        bool table;
        std::vector<std::pair<int, std::string>> items;
    };
    const Case cases[] = {
        {false, {{10, "Screen Print"}, {39, "Re-Calc"}, {61, "Main Menu"}}},
        {true,
         {{2, "View Amortization"},
          {22, "Print Amortization"},
          {43, "Screen Print"},
          {58, "Re-Calc"},
          {69, "Main Menu"}}},
    };
    for (const auto& c : cases) {
        Skeleton s;
        s.with_table = c.table;
        s.start();
        s.d.fill({"100000", "8", "360"});
        for (const auto& [col, text] : c.items)
            EXPECT_EQ(s.d.text(23, col, static_cast<int>(text.size())), text) << text;

        // Screen Print offers its destinations; Esc there is the menu again.
        s.d.press({End, Left, Left, Enter});
        EXPECT_EQ(s.d.text(8, 52, 16), " Output Options ");
        s.d.press(Esc);
        EXPECT_FALSE(s.d.finished());
        EXPECT_EQ(s.d.text(23, c.items.back().first, 9), "Main Menu");
        EXPECT_EQ(s.passes, 1);

        s.d.press({End, Left, Enter});  // Re-Calc: the form again, its values kept
        EXPECT_EQ(s.d.text(7, 18, 9), "   100000");
        s.d.fill({"", "", ""});
        EXPECT_EQ(s.passes, 2);
        EXPECT_EQ(s.d.text(7, 10, 12), "Passes ──> 2");

        s.d.press(End);
        s.d.press(Enter);  // Main Menu
        EXPECT_TRUE(s.d.finished()) << c.table;
    }
}

// A calculator of fields of its own, no loan among them: the prompts are laid
// out one a row and ruled to the width; only the refused field is tested after
// the form, and a refusal restarts on it with its rule's message.
TEST(Skeleton, ACalculatorOfItsOwnFields) {
    Driver d;
    double goal = 0, months = 0;
    int passes = 0;
    d.run([&](shell::App& app) {
        calc::Entry entry(app, "OWN");
        calc::LoanForm form{
            .heading = "Own Fields",
            .prompts = calc::field_prompts(
                {{.ask = "Goal", .name = "goal", .var = &goal, .rule = &formulas::kAmountRule},
                 {.ask = "Months",
                  .name = "months",
                  .var = &months,
                  .rule = &formulas::kPaymentsMadeRule,
                  .suffix = " Months",
                  .gap = 2,
                  .refuse_low = false}},
                {.col = 6, .width = 12, .row = 8, .step = 3})};
        calc::run_calculator(app, entry.routine, form, [&] {
            ++passes;
            return calc::After::Leave;
        });
        return 0;
    });
    EXPECT_EQ(d.text(8, 6, 12), "Goal ─────> ");
    EXPECT_EQ(d.text(11, 6, 12), "Months ───> ");
    // The field one column after its label; its suffix two columns after the field's end.
    const int width = static_cast<int>(formulas::kPaymentsMadeRule.picture.size());
    EXPECT_EQ(d.text(11, 19 + width + 1, 7), " Months");
    d.fill({"0", "0"});
    EXPECT_NE(d.row(12).find("Invalid Loan Amount, must be greater than zero"), std::string::npos);
    d.press(' ');
    EXPECT_EQ(d.screen().cursor_row(), 8);
    EXPECT_EQ(passes, 0);
    d.fill({"5000", ""});
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(goal, 5000);
    EXPECT_EQ(months, 0);  // any number of months passes, none included
    EXPECT_TRUE(d.finished());
}

TEST(Skeleton, EscOnTheFormLeavesWithoutFigures) {
    Skeleton s;
    s.start();
    s.d.press(Esc);
    EXPECT_TRUE(s.d.finished());
    EXPECT_EQ(s.passes, 0);
}

}  // namespace
