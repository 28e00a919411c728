/*
 * An exception thrown inside nested routines, or a fault passed in directly, brings up a box that
 * waits for a key, and the tests compare the text, the buttons offered and the choice made. The
 * routine frames left by the unwinding supply the call chain in the final report.
 */
#include "shell/fault_box.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "screen/keys.h"
#include "shell/toolkit.h"
#include "support/driver.h"

namespace {

using testing_support::Driver;

void inner(shell::App& app) {
    screen::Routine r(app.term, "INNER", 40);
    throw std::runtime_error("array access out of bounds");
}

void outer(shell::App& app) {
    screen::Routine r(app.term, "OUTER", 20);
    inner(app);
}

TEST(FaultBox, AnEscapingExceptionShowsTheBoxAndQuitReportsTheChain) {
    Driver d;
    shell::Outcome outcome;
    d.run([&](shell::App& app) {
        outcome = shell::run_guarded(app, [&] {
            screen::Routine r(app.term, "MAIN", 7);
            outer(app);
            return 0;
        });
        return outcome.code;
    });
    const std::string description = "Run-time fault: array access out of bounds";
    // The box is still waiting for a key here, so its text can be read before Enter ends the
    // program.
    EXPECT_EQ(d.text(11, shell::CENTER(description), static_cast<int>(description.size())),
              description);
    EXPECT_NE(d.row(13).find(" Quit "), std::string::npos);
    EXPECT_EQ(d.row(13).find("Retry"), std::string::npos);
    d.press(screen::key::Enter);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(outcome.code, 1);
    // Innermost routine first, each with the line given when it was opened, since none of them
    // calls at().
    EXPECT_EQ(
        outcome.report,
        description + "\nCalled from INNER(40)\nCalled from OUTER(20)\nCalled from MAIN(7)\n");
}

TEST(FaultBox, OffersRetryAndDefaultWhereTheFaultAllowsThem) {
    struct Case {
        bool retry, use_default;
        std::vector<int> keys;
        shell::FaultChoice expected;
    };
    const Case cases[] = {
        {true, true, {screen::key::Right, screen::key::Enter}, shell::FaultChoice::Retry},
        {true, true, {'d'}, shell::FaultChoice::Default},
        {false, true, {screen::key::Esc}, shell::FaultChoice::Quit},
        {true, false, {'q'}, shell::FaultChoice::Quit},
    };
    for (const auto& c : cases) {
        Driver d;
        shell::FaultChoice got{};
        d.run([&](shell::App& app) {
            got = shell::fault_box(app, {"Open error PRCODES.DBF", c.retry, c.use_default});
            return 0;
        });
        EXPECT_EQ(d.row(13).find("Retry") != std::string::npos, c.retry);
        EXPECT_EQ(d.row(13).find("Default") != std::string::npos, c.use_default);
        // Right moves from Quit to Retry and Enter takes it; 'd' and 'q' choose by first letter at
        // once, and Esc gives Quit.
        for (int k : c.keys) d.press(k);
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
