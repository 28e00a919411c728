#pragma once

#include <gtest/gtest.h>

#include "support/pty_session.h"

// Steps through the real program's screens in a pseudo-terminal, shared by the
// tests that run it.
namespace testing_support {

// From the main menu to the payment screen's result menu for 100,000 at 8 %
// over 360 months, with its schedule.
inline void payment_results(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Payment Information")) << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text("Enter Loan Calculation Data Below")) << s.screen_text();
    s.send("100000\r8\r360\r\r");
    ASSERT_TRUE(s.wait_for_text("Calculate Amortization Table")) << s.screen_text();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text("Print Amortization")) << s.screen_text();
}

// "Print Amortization" from the result menu, up to the destination menu.
inline void output_options(PtySession& s) {
    s.send("\x1b[C");  // Right
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text("Output Options")) << s.screen_text();
}

}  // namespace testing_support
