// doc/new_calculator.md holds to its worked example: every snippet of the doc
// is code of tests/app/lease_example.{h,cpp}, which compiles with the tests,
// and the example runs as the doc says, on the screens and the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screens.h"
#include "cli/options.h"
#include "lease_example.h"
#include "screen/keys.h"
#include "shell/help.h"
#include "shell/main_menu.h"
#include "support/driver.h"
#include "support/temp_dir.h"
#include "values/number_format.h"

namespace {

using screen::key::Down;
using screen::key::Enter;
using testing_support::read_file;

// The lines of a text, each without its indent and trailing blanks, blank
// lines left out.
std::vector<std::string> code_lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = values::trim(text.substr(at, end - at));
        if (!line.empty()) out.push_back(line);
        at = end + 1;
    }
    return out;
}

TEST(NewCalculatorDoc, EverySnippetIsCodeOfTheWorkedExample) {
    const std::string source = std::string(PELVERIN_SOURCE_DIR);
    const std::string doc = read_file(source + "/doc/new_calculator.md");
    const std::vector<std::string> example =
        code_lines(read_file(source + "/tests/app/lease_example.h") + "\n" +
                   read_file(source + "/tests/app/lease_example.cpp"));
    int snippets = 0;
    for (std::size_t at = doc.find("```cpp\n"); at != std::string::npos;
         at = doc.find("```cpp\n", at)) {
        const std::size_t from = at + 7, to = doc.find("```", from);
        ASSERT_NE(to, std::string::npos) << "a snippet without its end";
        const std::vector<std::string> snippet = code_lines(doc.substr(from, to - from));
        ++snippets;
        const auto found = std::search(example.begin(), example.end(), snippet.begin(),
                                       snippet.end());
        EXPECT_NE(found, example.end())
            << "snippet " << snippets << " of doc/new_calculator.md is not code of the "
            << "example (tests/app/lease_example.*); it begins:\n"
            << (snippet.empty() ? "" : snippet[0]);
        at = to + 3;
    }
    EXPECT_GE(snippets, 5);
}

// The figures of the example's subcommand for `args` (option, value, ...).
cli::Result lease_command(const std::vector<std::string>& args, const values::Date& today) {
    cli::Options o;
    const cli::Compute compute = cli::declare_lease(o, {today});
    for (std::size_t k = 0; k + 1 < args.size(); k += 2)
        for (const cli::OptionEntry& e : o.entries())
            if (e.name == args[k]) {
                EXPECT_FALSE(cli::refusal(e, args[k + 1])) << args[k];
                cli::store(e, args[k + 1]);
            }
    return compute(false);
}

TEST(NewCalculatorDoc, TheExampleRunsFromTheMenuWithItsHelpAndItsSubcommandsFigures) {
    static const shell::ScreenTable table = [] {
        shell::ScreenTable t = app::screens_with_lease();
        // F1 finds its topic in this table.
        shell::find_screen(t, "HELP")->run = [](shell::App& app,
                                                const screen::HotKeyContext& ctx) {
            shell::HELP(app, ctx, table);
        };
        return t;
    }();
    testing_support::Driver d;
    d.run([](shell::App& app) { return shell::MAIN(app, table); });
    // Its item, the last before the quit item.
    const shell::MenuGeometry menu = shell::menu_geometry(table);
    const int item = menu.items - 1;
    EXPECT_EQ(d.text(menu.row(item), menu.col, menu.width), "   Lease Payments    ");
    for (int k = 1; k < item; ++k) d.press(Down);
    d.press(Enter);
    EXPECT_EQ(values::trim(d.row(3)), "Lease Payment Calculation");

    d.type("1");
    d.press(screen::key::F1);
    EXPECT_EQ(values::trim(d.text(6, 5, 71)), "Lease Payment Calculation Help");
    d.press(screen::key::Esc);
    d.type("00000");
    d.press(Enter);
    d.fill({"20000", "8", "36"});
    const cli::Result r = lease_command(
        {"--amount", "100000", "--residual", "20000", "--rate", "8", "--term", "36"}, d.app().today());
    ASSERT_EQ(r.figures.size(), 2u);
    EXPECT_EQ(r.figures[0].key, "payment");
    const double payment = std::get<double>(r.figures[0].value);
    // The screen shows the payment the subcommand gives.
    EXPECT_EQ(values::trim(d.text(16, 10, 50)),
              "Lease Payment ──────> $ " +
                  values::trim(values::transform(payment, "@B 999,999,999.99")));
    EXPECT_GT(payment, 0);
}

}  // namespace
