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
#include "screen_command_cases.h"
#include "support/driver.h"
#include "support/main_menu_layout.h"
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

using screen_command::Typed;

// True when typing `text` fills the field: its last position, or, once the
// point is typed, its last decimal. A field of no picture waits for Enter.
bool fills(const Typed& v) {
    if (v.picture.empty()) return false;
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

// The cell of column `key` in the one-row CSV of a subcommand.
std::string csv_cell(const std::string& csv, std::string_view key) {
    const auto split = [](std::string_view line) {
        std::vector<std::string> cells;
        std::size_t at = 0;
        for (std::size_t comma; (comma = line.find(',', at)) != std::string_view::npos;
             at = comma + 1)
            cells.emplace_back(line.substr(at, comma - at));
        cells.emplace_back(line.substr(at));
        return cells;
    };
    const std::size_t end = csv.find("\r\n");
    const auto keys = split(std::string_view(csv).substr(0, end));
    const auto values = split(std::string_view(csv).substr(end + 2, csv.find("\r\n", end + 2) - end - 2));
    for (std::size_t k = 0; k < keys.size() && k < values.size(); ++k)
        if (keys[k] == key) return values[k];
    ADD_FAILURE() << "no column " << key << " in " << csv;
    return {};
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

// Each calculator of the main menu, opened by its item: its form filled, the
// report and the worksheet written from its result menu, and the same loan
// given to its subcommand.
TEST(CommandLineMatchesScreen, EveryCalculatorsReportAndWorksheet) {
    for (const screen_command::Case& c : screen_command::cases()) {
        std::string trace;
        for (const auto& a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        Driver d;
        d.run_program();
        for (int k = 1; k < testing_support::main_menu().item_of(c.routine); ++k) d.press(Down);
        d.press(Enter);
        for (const Typed& v : c.typed) fill(d, {v});
        if (c.answer != 0) d.press(c.answer);
        if (c.print_steps > 0) {
            print_both(d, c.print_steps, "sched");
            expect_same_files(d, c.args);
            continue;
        }
        // Without a table: each figure shown, its digit grouping left out, is
        // the subcommand's CSV cell.
        ASSERT_FALSE(c.shown.empty()) << "a case without a table names its figures";
        auto args = c.args;
        args.insert(args.end(), {"--format", "csv"});
        const std::string csv = command_line(args, d.app().today());
        for (const screen_command::Shown& f : c.shown) {
            std::string shown = d.text(f.row, f.col, f.width);
            std::erase(shown, ',');
            std::erase(shown, ' ');
            EXPECT_EQ(shown, csv_cell(csv, f.key)) << f.key;
        }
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
