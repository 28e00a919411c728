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

// A value to type into a field of a picture ("999.99").
struct Typed {
    std::string_view text;
    std::string_view picture;
};

// True when typing `text` fills the field: its last position, or, once the
// point is typed, its last decimal.
bool fills(const Typed& v) {
    const auto point = v.picture.find('.');
    const auto typed_point = v.text.find('.');
    if (point != std::string_view::npos && typed_point != std::string_view::npos)
        return v.text.size() - typed_point == v.picture.size() - point;
    return v.text.size() == v.picture.size();
}

// Fills the fields of a form, top to bottom; a field typed full moves on by
// itself, any other is left with Enter.
void fill(Driver& d, std::initializer_list<Typed> values) {
    for (const Typed& v : values) {
        d.type(v.text);
        if (!fills(v)) d.press(Enter);
    }
}

// The standard loan fields.
constexpr std::string_view kAmount = "999999999", kRate = "99.99", kTerm = "999.99";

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
        fill(d, {{c.amount, kAmount}, {c.rate, kRate}, {c.term, kTerm}});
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
        fill(d, {{c.amount, kAmount}, {c.rate, kRate}, {c.payment, "999999999"}});
        d.press('Y');
        print_both(d, 2, "sched");  // "Print Amort." is the third item
        expect_same_files(
            d, {"payback", "--amount", c.amount, "--rate", c.rate, "--payment", c.payment});
    }
}

TEST(CommandLineMatchesScreen, Balance) {
    struct Case {
        const char *amount, *rate, *term, *paid;
    };
    const Case cases[] = {{"100000", "8", "360", "12"}, {"2500", "18.5", "30.25", "40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.rate + " " + c.term + " " + c.paid);
        Driver d;
        d.run_program();
        d.press({Down, Enter});  // "  Balance Remaining  "
        fill(d, {{c.amount, kAmount}, {c.rate, kRate}, {c.term, kTerm}, {c.paid, "9999"}});
        d.press('Y');
        print_both(d, 1, "sched");
        expect_same_files(d, {"balance", "--amount", c.amount, "--rate", c.rate, "--term", c.term,
                              "--paid", c.paid});
    }
}

TEST(CommandLineMatchesScreen, Compare) {
    struct Case {
        const char *amount, *amount_range, *rate, *rate_range, *term;
    };
    const Case cases[] = {{"50000", "10000", "10", "0.01", "360"},
                          {"20000", "10000", "2", "1", "0.5"},
                          {"99999999", "0", "99.59", "99.99", "900.99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.rate + " " + c.term);
        Driver d;
        d.run_program();
        d.press({Down, Down, Enter});  // "Loan Comparison Table"
        fill(d, {{c.amount, kAmount},
                 {c.amount_range, "999999999"},
                 {c.rate, kRate},
                 {c.rate_range, "99.99"},
                 {c.term, kTerm}});
        print_both(d, 1, "sched");  // "Print Table" is the second item
        expect_same_files(d, {"compare", "--amount", c.amount, "--amount-range", c.amount_range,
                              "--rate", c.rate, "--rate-range", c.rate_range, "--term", c.term});
    }
}

TEST(CommandLineMatchesScreen, Dropin) {
    struct Case {
        const char *amount, *rate, *term, *typed_date, *first, *extra, *start, *periods;
    };
    // Empty start and periods: the worksheet's proposals, and no option.
    const Case cases[] = {
        {"100000", "10", "360", "", "12/01/2026", "100", "", ""},
        {"250000", "6.5", "240", "01312027", "01/31/2027", "2500", "13", "5"},
        {"100000", "10", "360", "", "12/01/2026", "100", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.extra + " " + c.start + " " + c.periods);
        Driver d;
        d.run_program();
        d.press({Down, Down, Down, Down, Enter});  // "Drop-In to Principle "
        fill(d,
             {{c.amount, kAmount}, {c.rate, kRate}, {c.term, kTerm}, {c.typed_date, "99999999"}});
        fill(d, {{c.extra, "999999999"}, {c.start, "999"}, {c.periods, "9999"}});
        print_both(d, 1, "sched");
        std::vector<std::string> args{"dropin", "--amount", c.amount, "--rate",  c.rate, "--term",
                                      c.term,   "--first",  c.first,  "--extra", c.extra};
        if (*c.start) args.insert(args.end(), {"--start", c.start});
        if (*c.periods) args.insert(args.end(), {"--periods", c.periods});
        expect_same_files(d, args);
    }
}

// The interest-due calculator has no report or worksheet: its two figures,
// as the F2 window shows them, are the command line's.
TEST(CommandLineMatchesScreen, InterestFigures) {
    struct Case {
        const char *from, *typed_from, *to, *typed_to, *days, *amount, *rate, *year;
        char compounding;
        const char* compound;
    };
    const Case cases[] = {
        {"01/01/2024", "01012024", "12/31/2024", "12312024", "", "1000", "10", "", 'S', "simple"},
        {"01/01/2024", "01012024", "", "", "360", "1000", "10", "", 'M', "monthly"},
        {"03/15/2025", "03152025", "", "", "1000", "123456.78", "7.25", "365", 'A', "annually"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.days + " " + c.compound);
        Driver d;
        d.run_program();
        d.press(screen::key::F2);
        fill(d, {{c.typed_from, "99999999"},
                 {c.typed_to, "99999999"},
                 {c.days, "9999"},
                 {c.amount, "99999999.99"},
                 {c.rate, "999.99"},
                 {c.year, "999"}});
        d.press(c.compounding);
        ASSERT_EQ(d.text(20, 30, 32), " Press any key to continue . . .");
        auto figure = [&](int row) {
            std::string shown = d.text(row, 39, 13);
            std::erase(shown, ',');
            std::erase(shown, ' ');
            return shown;
        };

        std::vector<std::string> args{"interest", "--from",   c.from, "--amount",
                                      c.amount,   "--rate",   c.rate, "--compound",
                                      c.compound, "--format", "csv"};
        if (*c.to) args.insert(args.end(), {"--to", c.to});
        if (*c.days) args.insert(args.end(), {"--days", c.days});
        if (*c.year) args.insert(args.end(), {"--year-days", c.year});
        const std::string csv = command_line(args, d.app().today());
        EXPECT_TRUE(csv.ends_with("," + figure(16) + "," + figure(17) + "\r\n"))
            << csv << figure(16) << " " << figure(17);
    }
}

}  // namespace
