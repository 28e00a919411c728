// The command line and the screens give the same report and worksheet bytes
// for the same inputs: the screen side runs through the whole program on the
// headless console and writes its files through the output menu.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "screen/keys.h"
#include "support/driver.h"
#include "support/temp_dir.h"

namespace {

using screen::key::Down;
using screen::key::Enter;
using screen::key::Right;
using testing_support::Driver;
using testing_support::read_file;

// `pelverin ARGS...` on the driver's date; its standard output.
std::string command_line(std::vector<std::string> args, const values::Date& today) {
    std::ostringstream out, err;
    args.insert(args.begin(), "pelverin");
    const int status =
        cli::run(args, {.out = out, .err = err, .out_is_terminal = false, .today = today});
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

// Fills the fields of a form, top to bottom, leaving each field that was not
// typed full with Enter.
void fill(Driver& d, std::initializer_list<std::string_view> values) {
    for (auto v : values) {
        const int row = d.screen().cursor_row();
        d.type(v);
        if (d.screen().cursor_row() == row) d.press(Enter);
    }
}

// From a result menu whose print item is `steps` to the right of the bar:
// the report to NAME.PRN, then the worksheet to NAME.WK1.
void print_both(Driver& d, int steps, std::string_view name) {
    for (int k = 0; k < steps; ++k) d.press(Right);
    d.press(Enter);
    d.press(Enter);  // " To File "
    d.type(name);
    d.press(Enter);
    // The bar stands on the item numbered by the destination chosen (1).
    for (int k = 0; k < steps; ++k) d.press(Right);
    d.press(Enter);
    d.press({Down, Down, Enter});  // " WK1 file"
    d.type(name);
    d.press(Enter);
}

// The screen's report and worksheet, then the command line's for `args`.
void expect_same_files(Driver& d, std::vector<std::string> args) {
    const std::string prn = read_file(d.dir() / "SCHED.PRN");
    const std::string wk1 = read_file(d.dir() / "SCHED.WK1");
    ASSERT_GT(prn.size(), 300u);
    ASSERT_GT(wk1.size(), 300u);
    auto with = [&](const char* format) {
        auto more = args;
        more.insert(more.end(), {"--format", format});
        return command_line(more, d.app().today());
    };
    EXPECT_TRUE(with("prn") == prn) << "the report differs";
    EXPECT_TRUE(with("wk1") == wk1) << "the worksheet differs";
}

TEST(CommandLineMatchesScreen, Payment) {
    struct Case {
        const char *amount, *rate, *term, *first, *typed_date;
    };
    const Case cases[] = {
        {"100000", "8", "360", "02/01/2024", "02012024"},
        {"1000", "12", "12.5", "01/31/2023", "01312023"},
        {"99999999", "99.59", "900.99", "12/31/2026", "12312026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.rate + " " + c.term + " " + c.first);
        Driver d;
        d.run_program();
        d.press(Enter);  // " Payment Information "
        fill(d, {c.amount, c.rate, c.term});
        d.type(c.typed_date);
        d.press(Enter);
        d.press('Y');
        print_both(d, 1, "sched");
        expect_same_files(d, {"payment", "--amount", c.amount, "--rate", c.rate, "--term", c.term,
                              "--first", c.first});
    }
}

TEST(CommandLineMatchesScreen, Payback) {
    struct Case {
        const char *amount, *rate, *payment;
    };
    const Case cases[] = {
        {"100000", "10", "1000"}, {"10000", "12", "10099"}, {"5000", "7.25", "47"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.rate + " " + c.payment);
        Driver d;
        d.run_program();
        d.press({Down, Down, Down, Enter});  // "   Compare Payback   "
        fill(d, {c.amount, c.rate, c.payment});
        d.press('Y');
        print_both(d, 2, "sched");  // "Print Amort." is the third item
        expect_same_files(
            d, {"payback", "--amount", c.amount, "--rate", c.rate, "--payment", c.payment});
    }
}

}  // namespace
