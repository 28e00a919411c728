// The real payment screen: G in its schedule's viewer draws the chart, and
// the viewer stays open.
#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/driver.h"

namespace {

using testing_support::Driver;
namespace key = screen::key;

TEST(PaymentChart, GInTheScheduleViewerDrawsItAndEscGoesBackToTheTable) {
    Driver d;
    d.run_program();
    ASSERT_TRUE(d.on_main_menu("PAYMENT"));
    d.press(key::Enter);
    d.fill({"100000", "8", "360"});
    d.press(key::Enter);
    ASSERT_EQ(d.text(11, 26, 28), "Calculate Amortization Table");
    d.press('Y');
    ASSERT_EQ(d.text(23, 2, 17), "View Amortization");
    d.press(key::Enter);
    ASSERT_EQ(d.text(7, 30, 20), " Amortization Table ");
    const screen::Screen table = d.screen();
    d.press('G');
    EXPECT_EQ(d.text(8, 19, 9), "█ Balance");
    EXPECT_EQ(d.text(9, 10, 9), "200,000 ┤");
    EXPECT_NE(d.text(18, 19, 52).find("2030"), std::string::npos) << d.row(18);
    d.press(key::Esc);
    EXPECT_EQ(d.screen(), table);
    d.press(key::Esc);  // out of the viewer, back to the result menu
    EXPECT_EQ(d.text(23, 2, 17), "View Amortization");
}

}  // namespace
