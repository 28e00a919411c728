// G in the table viewer: the chart of an amortization schedule inside the
// viewer's window, and back to the table on the next key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "output/viewer.h"
#include "screen/keys.h"
#include "shell/toolkit.h"
#include "support/driver.h"
#include "values/schedule.h"

namespace {

namespace key = screen::key;
using testing_support::Driver;

// 100000 at 8 % for 360 months from 02/01/2024, as the schedule computes it:
// the balance falls from 100,000 to 0 while the interest paid grows to
// 164,155.
values::Schedule loan() {
    values::Schedule s;
    s.reset(360);
    const double rate = 0.08 / 12;
    const double payment = 100000 * (rate / (1 - std::pow(1 + rate, -360)));
    double balance = 100000, accrued = 0;
    for (int i = 0; i < 360; ++i) {
        const double interest = rate * balance;
        accrued += interest;
        const auto date = *values::Date::from_ymd(2024 + (1 + i) / 12, 1 + (1 + i) % 12, 1);
        s.push({balance, payment - interest, interest, accrued, balance - (payment - interest),
                static_cast<std::int32_t>(date.days()), i + 1});
        balance -= payment - interest;
    }
    return s;
}

const std::vector<std::string> kHeadings = {"Pmt. #",       "  Date",          "    Balance",
                                            "    Principle", "  Curr. Interest", "  Accrued Int.",
                                            "  End Balance"};

struct Chart : ::testing::Test {
    Driver d;
    values::Schedule schedule = loan();
    values::Table grid;

    void open(bool over_schedule = true) {
        d.run([this, over_schedule](shell::App& app) {
            shell::ANYHEAD(app, " Payment Information ", "F1");
            if (over_schedule)
                output::view_table(app, " Amortization Table ", schedule, kHeadings);
            else
                output::view_table(app, " Loan Comparison Table ", grid, {"    Loan Amount "});
            return 0;
        });
    }
};

}  // namespace

TEST_F(Chart, GDrawsTheScheduleInsideTheWindowAndTheNextKeyGoesBackToTheTable) {
    open();
    d.press(key::Down);
    const screen::Screen table = d.screen();
    d.press('G');
    // The window and its title stay; the chart fills rows 8 to 18.
    EXPECT_EQ(d.text(6, 9, 1), "╔");
    EXPECT_EQ(d.text(19, 71, 1), "╝");
    EXPECT_EQ(d.text(7, 30, 20), " Amortization Table ");
    EXPECT_EQ(d.text(8, 19, 36), "█ Balance  ░ Interest paid to date  ");
    // The amounts: a round top over the interest paid (164,155), its half and 0.
    EXPECT_EQ(d.text(9, 10, 9), "200,000 ┤");
    EXPECT_EQ(d.text(13, 10, 9), "100,000 ┤");
    EXPECT_EQ(d.text(17, 10, 10), "      0 └─");
    // The first payment's balance, 100,000, fills the lower half of the plot;
    // by the last one the balance is gone and the interest paid stands high.
    for (int r = 13; r <= 16; ++r) EXPECT_EQ(d.text(r, 19, 1), "█") << r;
    for (int r = 9; r <= 12; ++r) EXPECT_EQ(d.text(r, 19, 1), " ") << r;
    for (int r = 10; r <= 16; ++r) EXPECT_EQ(d.text(r, 70, 1), "░") << r;
    EXPECT_EQ(d.text(9, 70, 1), " ");
    // Calendar years every five along the bottom, under their ticks.
    const std::string years = d.text(18, 19, 52);
    const std::size_t at = years.find("2025");
    ASSERT_NE(at, std::string::npos) << years;
    EXPECT_EQ(d.text(17, 19 + static_cast<int>(at), 1), "┴");
    EXPECT_NE(years.find("2050"), std::string::npos) << years;
    EXPECT_EQ(years.find("2024"), std::string::npos) << years;

    d.press(key::Esc);  // back to the table, not out of the viewer
    EXPECT_FALSE(d.finished());
    EXPECT_EQ(d.screen(), table);
    d.press('g');
    EXPECT_NE(d.screen(), table);
    d.press('x');
    EXPECT_EQ(d.screen(), table);
    d.press(key::Down);  // the table goes on where it was
    EXPECT_EQ(d.attr(13, 10), 0x4F);
    d.press(key::Esc);
    EXPECT_TRUE(d.finished());
}

// 361 payments from January 2020: the last begins 2050, a year of the axis,
// and falls past the plot's last column; the window's border stays whole.
TEST_F(Chart, ATickOfTheLastPaymentStaysOffTheWindowsBorder) {
    values::Schedule s;
    s.reset(361);
    for (int i = 0; i < 361; ++i) {
        const auto date = *values::Date::from_ymd(2020 + i / 12, 1 + i % 12, 1);
        s.push({100000.0 - i * 270, 200, 100, 100.0 * i, 100000.0 - (i + 1) * 270,
                static_cast<std::int32_t>(date.days()), i + 1});
    }
    schedule = std::move(s);
    open();
    d.press('G');
    for (int r = 8; r <= 18; ++r) EXPECT_EQ(d.text(r, 71, 1), "║") << r;
    EXPECT_NE(d.text(18, 19, 52).find("2045"), std::string::npos);
    d.press(key::Esc);
    d.press(key::Esc);
    EXPECT_TRUE(d.finished());
}

TEST_F(Chart, GOverAComparisonTableDoesNothing) {
    for (int a = 0; a < 9; ++a) grid.push_back({10000.0 * (a + 1)});
    open(false);
    const screen::Screen shown = d.screen();
    d.press('G');
    EXPECT_EQ(d.screen(), shown);
    EXPECT_FALSE(d.finished());
    d.press(key::Esc);
    EXPECT_TRUE(d.finished());
}
