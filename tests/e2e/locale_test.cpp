// The program under a locale whose numbers take a decimal comma: the screens
// keep the decimal point of their own figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/pty_session.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Program, ALocaleWithADecimalCommaLeavesTheChartsPointsAlone) {
    // A German locale made for this test alone, from the sources of the locales
    // package (a test dependency, scripts/deps.sh --test).
    testing_support::TempDir dir("pelverin-locale");
    const std::string make = "localedef -i de_DE -f UTF-8 " + (dir.path() / "de_DE.UTF-8").string() +
                             " >/dev/null 2>&1";
    ASSERT_TRUE(fs::exists("/usr/share/i18n/locales/de_DE"))
        << "no locale sources: install the locales package (scripts/deps.sh --test)";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;

    testing_support::PtyOptions opts;
    opts.env = {"TERM=xterm-256color", "LOCPATH=" + dir.path().string(), "LC_ALL=de_DE.UTF-8",
                "NO_COLOR", "ESCDELAY=25", "PELVERIN_LPT1=" + (dir.path() / "lpt1.out").string()};
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    testing_support::PtySession s(PELVERIN_BINARY, {}, opts);
    fs::current_path(here);

    ASSERT_TRUE(s.wait_for_text("Payment Information")) << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text("Enter Loan Calculation Data Below")) << s.screen_text();
    s.send("5\r8\r12\r\r");
    ASSERT_TRUE(s.wait_for_text("Calculate Amortization Table")) << s.screen_text();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text("Periodic Payment")) << s.screen_text();
    EXPECT_NE(s.screen_text().find("Periodic Payment ───> $ 0.43"), std::string::npos)
        << s.screen_text();
    s.send("\r");  // the table
    ASSERT_TRUE(s.wait_for_text("Amortization Table")) << s.screen_text();
    s.send("G");
    // A loan of $5 puts the amounts' axis in cents: 5.00 at its top.
    ASSERT_TRUE(s.wait_for_text("0 └")) << s.screen_text();
    s.pump();
    EXPECT_NE(s.screen_text().find("5.00 ┤"), std::string::npos) << s.screen_text();
    EXPECT_EQ(s.screen_text().find("5,"), std::string::npos) << s.screen_text();
}

}  // namespace
