/*
 * Checks the building blocks of calculator pages and forms: summary pages are compared as the
 * bytes they print, form labels and the columns beside fields as computed values. The standard
 * loan prompts are checked through the variables they are bound to. No screen is driven.
 */
#include <gtest/gtest.h>

#include "calc/loan_form.h"
#include "calc/summary_page.h"
#include "writers/print_channel.h"
#include "screen/cp437.h"

namespace {

std::string printed(const std::vector<calc::PageText>& page) {
    writers::PrintChannel out;
    calc::write_page(out, page);
    return out.bytes();
}

TEST(SummaryPage, PiecesInAnyOrderPrintTopToBottomOnOnePage) {
    const std::vector<calc::PageText> in_order{
        calc::page_rule(3), {7, 10, "Amount $ "}, {7, 30, "x"}, calc::page_title(9, "Loan Data")};
    // The two pieces of row 7 stay left before right in both lists, so only the order of rows is
    // put to the test.
    const std::vector<calc::PageText> shuffled{
        calc::page_title(9, "Loan Data"), {7, 10, "Amount $ "}, calc::page_rule(3), {7, 30, "x"}};
    EXPECT_EQ(printed(shuffled), printed(in_order));
    // No page eject: the head only ever moved down.
    EXPECT_EQ(printed(shuffled).find('\f'), std::string::npos);
    EXPECT_EQ(printed(std::vector<calc::PageText>{} + in_order), printed(in_order));
}

TEST(LoanForm, TextsBesideAFieldCountFromItsLastColumn) {
    double rate = 0, term = 0, amount = 0;
    struct Case {
        calc::FormPrompt prompt;
        int gap, col;
    };
    const Case cases[] = {
        // "Enter Interest Rate ───────> " is 29 wide: the field is columns 40-44.
        {calc::rate_prompt(9, 10, screen::cp437("Enter Interest Rate ───────> "), rate), 1, 45},
        {calc::term_prompt(11, 10, screen::cp437("Enter Term of Loan ────────> "), term), 2, 47},
        {calc::amount_prompt(7, 7, screen::cp437("Enter Loan Amount ────> "), amount), 0, 40},
        {{.row = 13, .col = 10, .label = "Date ", .var = static_cast<values::Date*>(nullptr)},
         1,
         26},
    };
    // The term label fills columns 10-38 and its field starts at 40; "999.99" is 6 wide and ends
    // at 45, so a gap of 2 gives 47.
    for (const auto& c : cases) EXPECT_EQ(calc::after_field(c.prompt, c.gap), c.col) << c.col;
}

TEST(LoanForm, LabelsAreRuledOutToTheirWidth) {
    struct Case {
        std::string_view text;
        int width;
        std::string label;
    };
    // Widths count CP437 bytes, one for each rule character: 17 of text, a blank, 9 of rule and ">
    // " make 29.
    const Case cases[] = {
        {"Enter Loan Amount", 29, screen::cp437("Enter Loan Amount ─────────> ")},
        {"Enter Loan Amount", 21, screen::cp437("Enter Loan Amount ─> ")},
        // No room for the rule: the text is kept whole, never cut.
        {"Enter Loan Amount", 20, "Enter Loan Amount > "},
        {"Enter Loan Amount", 5, "Enter Loan Amount > "},
        {"", 4, screen::cp437(" ─> ")},
    };
    for (const auto& c : cases) EXPECT_EQ(calc::ruled_label(c.text, c.width), c.label) << c.width;
}

TEST(LoanForm, TheStandardFieldsKeepTheirLimitsWhileEditing) {
    double amount = 99999999, rate = 99.59, term = 900.99;
    auto a = calc::amount_prompt(7, 10, "A ", amount);
    auto r = calc::rate_prompt(9, 10, "R ", rate);
    auto t = calc::term_prompt(11, 10, "T ", term);
    EXPECT_TRUE(a.check() && r.check() && t.check());
    // The prompts were built before this change, so check() must read the variables live, not a
    // value taken at construction.
    amount = 100000000, rate = 99.6, term = 901;
    // With ||, one limit that still passes is enough to fail the test.
    EXPECT_FALSE(a.check() || r.check() || t.check());
    EXPECT_EQ(a.picture, "999999999");
    EXPECT_EQ(r.picture, "99.99");
    EXPECT_EQ(t.picture, "999.99");
}

}  // namespace
