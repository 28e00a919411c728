#include "calc/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/loan_entry.h"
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
            form.checks = calc::loan_checks(entry);
            calc::run_calculator(app, entry.routine, form, [&] {
                ++passes;
                const auto page = calc::show_results(
                    app, "Figures", {calc::ruled_figure(7, 7, 10, "Passes ──> ",
                                                        std::to_string(passes))});
                std::optional<calc::MenuTable> shown;
                if (with_table) shown.emplace(calc::MenuTable{table, headings, headings});
                return calc::calculator_menu(app, entry.CH2, page, shown,
                                             {{2, 22, 43, 58, 69}, {10, 39, 61}});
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

TEST(Skeleton, EscOnTheFormLeavesWithoutFigures) {
    Skeleton s;
    s.start();
    s.d.press(Esc);
    EXPECT_TRUE(s.d.finished());
    EXPECT_EQ(s.passes, 0);
}

}  // namespace
