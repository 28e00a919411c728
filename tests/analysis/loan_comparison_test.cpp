/*
 * Drives the whole program through simulated key presses and compares the screen, the files in the
 * driver's directory and the captured printer output with expected text built here. The tests open
 * the loan comparison form from the main menu, type five values in field order, then work through
 * the result panel's menu. A small one-period fixture makes the expected figures simple enough to
 * compute independently, and the same figures serve the file, printer and worksheet checks. Order
 * matters throughout: the form and both menus keep state between key presses, so a key sequence is
 * valid only from the position the previous one left.
 */
#include "analysis/loan_comparison.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "writers/wk1_reader.h"
#include "platform/mem_file.h"
#include "screen/keys.h"
#include "support/driver.h"
#include "support/screen_look.h"
#include "support/printed_page.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support::look;

using screen::key::CtrlY;
using screen::key::Down;
using screen::key::End;
using screen::key::Enter;
using screen::key::Esc;
using screen::key::F5;
using screen::key::Left;
using screen::key::Right;
using screen::key::Up;
using testing_support::Driver;
using testing_support::read_file;

// The screen at row and column shows `want` (UTF-8), cell for cell.
::testing::AssertionResult shows(const Driver& d, int row, int col, const std::string& want) {
    // Counts characters rather than bytes, because a screen cell holds one character: UTF-8
    // continuation bytes have the top bits 10 and are skipped. The corner "╔" is three bytes long
    // but asks the driver for one cell.
    int cells = 0;
    for (unsigned char c : want) cells += (c & 0xC0) != 0x80;
    const std::string got = d.text(row, col, cells);
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "row " << row << " col " << col << " shows \"" << got << "\", not \"" << want << "\"";
}

// The count must not be negative, since the cast would turn it into a huge length.
std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Where the five fields start, in the order they are edited, and how wide they are.
struct FieldAt {
    // Screen row, first column and number of cells. The cells run from col up to but not including
    // col + width, so the first field covers columns 32 to 40.
    int row, col, width;
};
constexpr FieldAt kFields[] = {{7, 32, 9}, {7, 56, 9}, {9, 32, 5}, {9, 63, 5}, {11, 32, 6}};

// The whole program on "Loan Comparison Table"; F5 records the context it is
// called with.
void open_comparison(Driver& d, std::vector<screen::HotKeyContext>* hotkeys = nullptr) {
    // The callback keeps the pointer, not a copy of the vector, so the vector has to exist
    // whenever F5 is pressed. With a null pointer the key press is simply not recorded.
    d.run_menu_with("CHGPRNTR", [hotkeys](shell::App&, const screen::HotKeyContext& ctx) {
        if (hotkeys) hotkeys->push_back(ctx);
    });
    d.press({Down, Down, Enter});
}

// Tells from the cursor alone whether field k is being edited. This is how the tests notice that a
// full field has already moved on.
bool in_field(const Driver& d, int k) {
    const FieldAt& f = kFields[k];
    const int c = d.screen().cursor_col();
    return d.screen().cursor_row() == f.row && c >= f.col && c < f.col + f.width;
}

// Types the five values in field order; a field typed full moves on by itself,
// any other is left with Enter.
void fill(Driver& d, const std::array<std::string_view, 5>& values) {
    // The cursor is checked before Enter because an unconditional Enter would also leave the
    // following field. "99.59" fills a five-cell rate field and needs none, while "20000" takes
    // five of nine cells and does.
    for (int k = 0; k < 5; ++k) {
        d.type(values[static_cast<std::size_t>(k)]);
        if (in_field(d, k)) d.press(Enter);
    }
}

bool on_main_menu(const Driver& d) {
    return d.on_main_menu("L_COMP");
}

// The small fixture: amount 20000 by 10000 and rate 12 by 6 for one period.
// The three lowest amounts and rates are 0; a payment for one period is the
// amount with one month's interest.
constexpr std::array<double, 9> kAmounts{0, 0, 0, 10000, 20000, 30000, 40000, 50000, 60000};
// Entry 4 is the rate typed and its neighbours are one range apart: 12 + (j - 4) * 6 gives 6 for j
// = 3 and 36 for j = 8. For j = 0 it gives -12, which is held at 0. The amounts follow the same
// pattern around 20000.
constexpr std::array<double, 9> kRates{0, 0, 0, 6, 12, 18, 24, 30, 36};
// The same fixture as typed text, in field order. It has to agree with the two arrays above, which
// are written out and not derived from it.
constexpr std::array<std::string_view, 5> kFixture{"20000", "10000", "12", "6", "1"};

// Dividing by 1200 turns a yearly percentage into a monthly fraction: 20000 at 12 % gives 20000 +
// 200 = 20200. A zero rate yields 0, not the bare amount, so the first three payment columns are
// all zero.
double one_period_payment(double amount, double rate) {
    return rate == 0 ? 0 : amount + amount * rate / 1200;  // exact for the fixture
}

std::string fixed(double v, int width) {
    char buf[64];
    // The star takes the field width from the argument. Shorter numbers are padded on the left,
    // and longer ones are not cut to the width.
    std::snprintf(buf, sizeof buf, "%*.2f", width, v);
    return buf;
}

using Page = testing_support::PrintedPage;

// The comparison report of the fixture at a left offset (2 in a file, 5 on
// the printer).
void fixture_report(Page& p, int offset) {
    // "Loan Comparison Table 1.00 Periods" is 34 long: centred at 23, plus 7.
    p.at(1, 30, "Loan Comparison Table - Term of 1.00 Periods");
    // Only the rate headings and payment cells move with the offset. The title, the amount column
    // and the rule stay at the same columns in both outputs.
    p.at(2, 4, "Loan ");
    p.at(3, 4, "Amount");
    // The first step is 11 columns and the others are 10. A heading starts two columns after its
    // payment cell, so "0.00 %" at 14 belongs to the ten-wide cell at 12.
    const int heading_cols[] = {14, 25, 35, 45, 55, 65, 75, 85, 95};
    const char* headings[] = {"0.00 %",  "0.00 %",  "0.00 %",  "6.00 %", "12.00 %",
                              "18.00 %", "24.00 %", "30.00 %", "36.00 %"};
    for (int j = 0; j < 9; ++j) p.at(3, heading_cols[j] + offset, headings[j]);
    p.at(4, 0, std::string(110, '-'));
    const int cell_cols[] = {12, 23, 33, 43, 53, 63, 73, 83, 93};
    for (int i = 0; i < 9; ++i) {
        char amount[16];
        // Amounts are right-aligned in 11 columns without decimals, which ends them just before
        // the first payment cell at 12 plus the offset.
        std::snprintf(amount, sizeof amount, "%11.0f", kAmounts[i]);
        p.at(5 + i, 0, amount);
        for (int j = 0; j < 9; ++j)
            p.at(5 + i, cell_cols[j] + offset,
                 fixed(one_period_payment(kAmounts[i], kRates[j]), 10));
    }
}

// The leading blanks are part of the expected cell text. They stay at seven for both "6.00 %" and
// "12.00 %", so the strings differ in length and are not right-aligned.
const std::vector<std::string> kFixtureHeadings{
    "    Loan Amount ", "       0.00 %",  "       0.00 %",  "       0.00 %",  "       6.00 %",
    "       12.00 %",   "       18.00 %", "       24.00 %", "       30.00 %", "       36.00 %"};

// Gives a test its own driver, already on the empty form, with the hot key calls collected in the
// vector.
struct Comparison : ::testing::Test {
    Driver d;
    std::vector<screen::HotKeyContext> hotkeys;

    void SetUp() override { open_comparison(d, &hotkeys); }
};

TEST_F(Comparison, FormLayoutAndFieldOrder) {
    EXPECT_TRUE(shows(d, 3, 29, "Loan Comparison Table"));
    EXPECT_TRUE(shows(d, 4, 5, "╔"));
    EXPECT_TRUE(shows(d, 15, 75, "╝"));
    EXPECT_TRUE(shows(d, 5, 23, "Enter Loan Calculation Data Below"));
    EXPECT_EQ(d.attr(5, 23), kTitle);
    EXPECT_TRUE(
        shows(d, 7, 7, "Enter Loan Amount " + dashes(4) + ">          0 Amount Range          0"));
    EXPECT_TRUE(shows(
        d, 9, 7,
        "Enter Interest Rate " + dashes(2) + ">   0.00  %  Interest Rate Range " + "  0.00  % "));
    EXPECT_TRUE(shows(d, 9, 38, " % "));
    EXPECT_TRUE(shows(d, 9, 69, " % "));
    EXPECT_TRUE(shows(d, 11, 7, "Enter Term of Loan " + dashes(3) + ">    0.00  Periods"));
    EXPECT_TRUE(shows(d, 11, 39, " Periods"));
    EXPECT_EQ(d.cursor_row(), 7);
    EXPECT_EQ(d.cursor_col(), 32);
    EXPECT_EQ(d.attr(7, 32), kBar);

    // Field order, each seen by a hot key under its own name.
    const char* names[] = {"pv_amt", "pv_rng", "int_rate", "int_rng", "term"};
    // F5 comes before Enter so that the context is taken while field k is still active. The fifth
    // Enter submits the form, which is what brings up the message checked at the end.
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(in_field(d, k)) << k;
        EXPECT_EQ(d.cursor_col(), kFields[k].col) << k;
        d.press(F5);
        d.press(Enter);
    }
    // The size is asserted first because the loop below indexes the vector without a check.
    ASSERT_EQ(hotkeys.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(hotkeys[k].routine, "L_COMP");
        EXPECT_EQ(hotkeys[k].var, names[k]);
    }
    // All zero: the amount is refused first.
    EXPECT_TRUE(shows(d, 12, 17, "Invalid Loan Amount, must be greater than zero"));
}

TEST_F(Comparison, ResultPanelAndMenu) {
    // These values give rates from 10 - 4 * 0.01 = 9.96 to 10.04 and amounts from 50000 - 4 *
    // 10000 = 10000 to 90000, the limits looked for in the viewer below.
    fill(d, {"50000", "10000", "10", "0.01", "360"});
    EXPECT_TRUE(shows(d, 3, 29, "Loan Comparison Table"));
    EXPECT_TRUE(shows(d, 4, 5, "╔"));
    EXPECT_TRUE(shows(d, 13, 75, "╝"));
    // The form's frame reached row 15 and the panel's ends on row 13, so a blank row 14 shows that
    // the taller frame was erased.
    EXPECT_EQ(d.row(14), blanks(80));
    EXPECT_TRUE(shows(d, 5, 35, "Loan Data"));
    EXPECT_EQ(d.attr(5, 35), kTitle);
    EXPECT_TRUE(
        shows(d, 7, 7, "Loan Amount " + dashes(4) + "> $ 50,000.00 Range (+/-)  $ 10,000.00  "));
    EXPECT_TRUE(shows(d, 9, 7, "Interest Rate " + dashes(2) + ">  10.00 % Range (+/-) 0.01 %  "));
    EXPECT_TRUE(shows(d, 11, 7, "Term of Loan " + dashes(3) + ">  360.00 Periods "));
    const std::pair<int, const char*> items[] = {{3, "View Table"},
                                                 {19, "Print Table"},
                                                 {38, "Screen Print"},
                                                 {56, "Re-Calc"},
                                                 {68, "Main Menu"}};
    for (auto [col, text] : items)
        EXPECT_EQ(d.text(23, col, static_cast<int>(std::string(text).size())), text);
    EXPECT_EQ(d.attr(23, 3), kBar);
    EXPECT_EQ(d.attr(23, 19), kNormal);
    EXPECT_EQ(d.row(24), blanks(80));  // the key line of the form is gone

    // "View Table": the grid in the viewer, amounts 10000 to 90000 down the side.
    d.press(Enter);
    EXPECT_TRUE(shows(d, 6, 9, "╔"));
    EXPECT_TRUE(shows(d, 19, 71, "╝"));
    EXPECT_TRUE(shows(d, 7, 28, " Loan Comparison Table "));
    EXPECT_EQ(d.attr(7, 28), kChoice);
    EXPECT_TRUE(shows(d, 10, 10, "    Loan Amount         9.96 %        9.97 %"));
    EXPECT_TRUE(shows(d, 11, 10, "        10000.00         87.46"));
    EXPECT_TRUE(shows(d, 18, 10, "        80000.00"));
    // Rows 11 to 18 hold eight of the nine amounts. After nine presses in all, the ninth has to be
    // on the bottom row.
    d.press(Down);
    for (int k = 0; k < 8; ++k) d.press(Down);
    EXPECT_TRUE(shows(d, 18, 10, "        90000.00"));
    // The last column: 10.04 %.
    for (int k = 0; k < 9; ++k) d.press(Right);
    EXPECT_NE(d.row(10).find("10.04 %"), std::string::npos) << d.row(10);
    d.press(Esc);
    EXPECT_TRUE(shows(d, 7, 7, "Loan Amount"));
    EXPECT_EQ(d.attr(23, 3), kBar);
}

TEST_F(Comparison, PrintTableToAFileToThePrinterAndToAWorksheet) {
    fill(d, kFixture);
    d.press({Right, Enter});  // "Print Table"
    EXPECT_TRUE(shows(d, 15, 70, "╝"));
    EXPECT_TRUE(shows(d, 12, 56, " WK1 file"));
    d.press(Enter);  // " To File "
    d.type("grid");
    d.press(Enter);
    Page file;
    fixture_report(file, 2);
    file.bytes += "\f\r";
    EXPECT_EQ(read_file(d.dir() / "GRID.PRN"), file.bytes);
    EXPECT_TRUE(shows(d, 7, 7, "Loan Amount"));  // the panel is back
    // The bar goes to the item with the same number as the destination, not back to "Print Table":
    // the file is destination 1, so item 1 is lit.
    EXPECT_EQ(d.attr(23, 3), kBar);              // on the destination item chosen

    // The printer, with the control strings of the chosen model around the report.
    const std::string start =
                          "\x1b"
                          "E\x1b(s16.67H",
                      reset =
                          "\x1b"
                          "E";
    // The strings above are split after the escape because a hex escape takes in every hex digit
    // that follows, and E is one: "\x1bE" would be read as a single character code, 1BE.
    std::string error;
    // PRNTR.MEM has to be written before the printer is chosen, as the expected page begins with
    // one string and ends with the other.
    ASSERT_TRUE(platform::write_prntr_mem(d.dir() / "PRNTR.MEM", start, reset, &error)) << error;
    d.press({Right, Enter, Down, Enter});  // " Printer "
    Page printed;
    printed.at(0, 0, start);
    fixture_report(printed, 5);
    // The reset string comes after the last report line but before the form feed that ends the
    // page.
    printed.bytes += reset + "\f\r";
    EXPECT_EQ(d.printer().jobs, 1);
    EXPECT_EQ(d.printer().printed, printed.bytes);
    // The printer is destination 2, so the bar is already on "Print Table" and the next key
    // sequence starts with Enter instead of Right.
    EXPECT_EQ(d.attr(23, 19), kBar);

    // The worksheet: the comparison layout with the headings as they are.
    d.press({Enter, Down, Down, Enter});  // " WK1 file"
    d.type("grid");
    d.press(Enter);
    using testing_support::Listing;
    auto label = [](int r, int c, const std::string& text) {
        return "LABEL 255 " + std::to_string(r) + " " + std::to_string(c) + " '" + text + "'";
    };
    auto number = [](int r, int c, double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);  // every figure of the fixture is whole
        return "NUMBER 255 " + std::to_string(r) + " " + std::to_string(c) + " " + buf;
    };
    // The list is compared in order, so the loops below must follow the order of the records in
    // the file and not just name the same cells.
    Listing want{"BOF 1030"};
    // Two lines of nine single-blank labels come first, although the table has ten columns. Row 2
    // has no records at all.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 9; ++c) want.push_back(label(r, c, " "));
    for (int c = 0; c < 10; ++c) want.push_back("COLW1 " + std::to_string(c) + " 15");
    // Heading and rule are written column by column, so both belong in one loop; two separate
    // loops would give the wrong order.
    for (int c = 0; c < 10; ++c) {
        want.push_back(label(3, c, kFixtureHeadings[c]));
        want.push_back(label(4, c, std::string(15, '-')));
    }
    // Column 0 holds the amount, which moves payment j to column j + 1. Amounts fill rows 5 to 13.
    for (int i = 0; i < 9; ++i) {
        want.push_back(number(5 + i, 0, kAmounts[i]));
        for (int j = 0; j < 9; ++j)
            want.push_back(number(5 + i, j + 1, one_period_payment(kAmounts[i], kRates[j])));
    }
    want.push_back("EOF");
    const std::string wk1 = read_file(d.dir() / "GRID.WK1");
    EXPECT_THAT(testing_support::list(wk1), ::testing::ElementsAreArray(want));
    EXPECT_EQ(d.attr(23, 38), kBar);  // item 3 of the destination menu

    // Read back by a spreadsheet program, every cell where it belongs.
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    bool converted = false;
    const auto read =
        testing_support::read_back(d.dir() / "GRID.WK1", d.dir() / "grid.csv", converted);
    ASSERT_TRUE(converted);
    const auto* sheet = &read;
    // Five rows above the data plus nine amounts make 14. The assertion also protects the indexing
    // below.
    ASSERT_EQ(sheet->size(), 14u);
    using testing_support::cell;
    for (std::size_t c = 0; c < 10; ++c) {
        EXPECT_EQ(cell(*sheet, 3, c), kFixtureHeadings[c]) << c;
        EXPECT_EQ(cell(*sheet, 4, c), std::string(15, '-')) << c;
    }
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(testing_support::number(*sheet, 5 + i, 0), kAmounts[i]) << i;
        for (std::size_t j = 0; j < 9; ++j)
            EXPECT_EQ(testing_support::number(*sheet, 5 + i, j + 1),
                      one_period_payment(kAmounts[i], kRates[j]))
                << i << "," << j;
        // Ten cells are one amount and nine payments; a larger count would mean a stray cell to
        // the right.
        EXPECT_EQ(sheet->at(5 + i).size(), 10u) << i;
    }
}

TEST_F(Comparison, ScreenPrintWritesTheEnteredDataAndOffersNoWorksheet) {
    fill(d, kFixture);
    d.press({Right, Right, Enter});  // "Screen Print"
    EXPECT_TRUE(shows(d, 13, 70, "╝"));
    EXPECT_TRUE(shows(d, 12, 56, "  Quit   "));
    // This destination menu has three items and closes on row 13. The one for "Print Table" has
    // four, and its last lines would show here if they were left over.
    EXPECT_TRUE(shows(d, 14, 50, blanks(21)));
    d.press(Enter);
    d.type("data");
    d.press(Enter);
    Page page;
    const std::string rule(80, '-');
    page.at(5, 0, rule);
    page.at(6, 35, "Loan Data");
    page.at(7, 0, rule);
    page.at(9, 10, "Loan Amount ----> $ 20,000.00 Range (+/-)  $ 10,000.00");
    page.at(11, 10, "Interest Rate -->  12.00 % Range (+/-) 6.00 %");
    page.at(13, 10, "Term of Loan --->  1.00 Periods");
    page.at(15, 0, rule);
    page.bytes += "\f\r";
    EXPECT_EQ(read_file(d.dir() / "DATA.PRN"), page.bytes);
    EXPECT_EQ(d.attr(23, 3), kBar);
}

TEST_F(Comparison, TheMenuStartsOnTheLastChoiceOrTheDestinationChosen) {
    fill(d, kFixture);
    d.press({Right, Enter});             // "Print Table"
    d.press({Down, Down, Down, Enter});  // "  Quit   ", the fourth item
    // "Quit" counts as a destination too. It is fourth in this menu but third in the one for
    // "Screen Print", so leaving the two menus lights different items.
    EXPECT_EQ(d.attr(23, 56), kBar);     // "Re-Calc", the fourth
    d.press({Left, Enter});              // "Screen Print"
    d.press({Down, Down, Enter});        // "  Quit   ", the third
    EXPECT_EQ(d.attr(23, 38), kBar);
    EXPECT_TRUE(std::filesystem::is_empty(d.dir()));  // "Quit" wrote nothing

    // "Re-Calc": the form with the values of the last calculation.
    d.press({Right, Enter});
    EXPECT_TRUE(shows(d, 5, 23, "Enter Loan Calculation Data Below"));
    EXPECT_TRUE(shows(d, 7, 32, "    20000"));
    EXPECT_TRUE(shows(d, 7, 56, "    10000"));
    EXPECT_TRUE(shows(d, 9, 32, "12.00"));
    EXPECT_TRUE(shows(d, 9, 63, " 6.00"));
    EXPECT_TRUE(shows(d, 11, 32, "  1.00"));
    // Editing starts again at the first field, so five presses of Enter accept the old values
    // unchanged and lead back to the panel.
    EXPECT_EQ(d.cursor_row(), 7);
    EXPECT_EQ(d.cursor_col(), 32);
    // The menu comes back where it was left.
    d.press({Enter, Enter, Enter, Enter, Enter});
    EXPECT_EQ(d.attr(23, 56), kBar);
}

// Does not use the shared fixture, because a refused form would carry over to the next case; the
// loop makes a new driver for each.
TEST(ComparisonChecks, ZeroValuesAreRefusedAndEditingResumesOnTheirField) {
    struct Case {
        std::array<std::string_view, 5> values;
        const char* message;
        // Index into kFields of the field where the cursor must be after the message.
        int field;
    };
    const Case cases[] = {
        {{"0", "100", "8", "1", "12"}, "Invalid Loan Amount, must be greater than zero", 0},
        {{"1000", "100", "0", "1", "12"}, "Invalid Interest amount, must be greater than zero", 2},
        {{"1000", "100", "8", "1", "0"}, "Invalid Loan Term, must be greater than zero", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Driver d2;
        open_comparison(d2);
        for (int k = 0; k < 5; ++k) {
            d2.type(c.values[static_cast<std::size_t>(k)]);
            if (in_field(d2, k)) d2.press(Enter);
        }
        const std::string msg = c.message;
        // Messages are centred on 80 columns: the one about the amount has 46 characters and
        // starts at (80 - 46) / 2 = 17.
        EXPECT_EQ(
            d2.text(12, (80 - static_cast<int>(msg.size())) / 2, static_cast<int>(msg.size())),
            msg);
        d2.press(' ');
        EXPECT_EQ(d2.screen().cursor_row(), kFields[c.field].row);
        EXPECT_EQ(d2.screen().cursor_col(), kFields[c.field].col);
        // The values as entered, the fields before the restart unchanged.
        EXPECT_EQ(d2.text(7, 32, 9),
                  blanks(9 - static_cast<int>(c.values[0].size())) + std::string(c.values[0]));
        // All three cases enter a range of 100, so one literal serves for them.
        EXPECT_EQ(d2.text(7, 56, 9), "      100");
        EXPECT_EQ(d2.text(5, 23, 33), "Enter Loan Calculation Data Below");
    }
}

TEST_F(Comparison, ZeroRangesAFractionalTermAndRatesTooWideForTheirHeadings) {
    // With these rates the column below the centre would be 99.59 - 99.99 = -0.40 and is held at
    // 0, while the one above is 199.58, too wide for a five-character heading, and prints as
    // stars.
    fill(d, {"1000", "0", "99.59", "99.99", "0.5"});
    EXPECT_TRUE(shows(d, 9, 7, "Interest Rate " + dashes(2) + ">  99.59 % Range (+/-) 99.99 % "));
    EXPECT_TRUE(shows(d, 11, 26, "0.50 Periods "));
    d.press({Right, Enter, Enter});  // "Print Table", " To File "
    d.type("wide");
    d.press(Enter);
    const std::string report = read_file(d.dir() / "WIDE.PRN");
    EXPECT_NE(report.find("Loan Comparison Table - Term of 0.50 Periods"), std::string::npos);
    // Lowest rates 0, then 99.59 and four rates of 100 % or more.
    const std::string line3 = "    Amount" + blanks(6) + "0.00 %" + blanks(5) + "0.00 %" +
                              blanks(4) + "0.00 %" + blanks(4) + "0.00 %" + blanks(4) + "99.59 %" +
                              blanks(3) + "***** %" + blanks(3) + "***** %" + blanks(3) +
                              "***** %" + blanks(3) + "***** %";
    EXPECT_NE(report.find("\r\n" + line3 + "\r\n"), std::string::npos) << report;
    // A zero amount range: nine equal rows of 1000.
    const std::size_t first = report.find("\r\n       1000");
    ASSERT_NE(first, std::string::npos) << report;
    // The slice starts with the row's own line break, so the search for the next break begins two
    // characters later; otherwise it would find the same one and return an empty row.
    const std::string row = report.substr(first, report.find("\r\n", first + 2) - first);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(report.substr(first + i * row.size(), row.size()), row) << i;
    // After nine slices only the page ending may remain, so the last row has no line break of its
    // own.
    EXPECT_EQ(report.substr(first + 9 * row.size()), "\f\r");
}

TEST_F(Comparison, EscInTheFormLeavesAndTheNextVisitStartsAtZero) {
    // Fills four of the five fields so that Esc is pressed with data entered but nothing
    // calculated.
    for (int k = 0; k < 4; ++k) {
        d.type("5");
        d.press(Enter);
    }
    ASSERT_TRUE(in_field(d, 4));
    d.press(Esc);
    EXPECT_TRUE(on_main_menu(d));
    // Enter alone opens the form again, because the main menu is still on the same item.
    d.press(Enter);
    EXPECT_TRUE(shows(d, 7, 32, "        0"));
    EXPECT_TRUE(shows(d, 7, 56, "        0"));
    EXPECT_TRUE(shows(d, 9, 32, " 0.00"));
    EXPECT_TRUE(shows(d, 9, 63, " 0.00"));
    EXPECT_TRUE(shows(d, 11, 32, "  0.00"));
    fill(d, {"50000", "10000", "10", "1", "12"});
    EXPECT_EQ(d.attr(23, 3), kBar);
    d.press(End);
    d.press(Enter);  // "Main Menu"
    EXPECT_TRUE(on_main_menu(d));
    d.press(Enter);
    fill(d, {"50000", "10000", "10", "1", "12"});
    // Esc on the result menu leads to the main menu just as the "Main Menu" item did above.
    d.press(Esc);
    EXPECT_TRUE(on_main_menu(d));
}

}  // namespace
