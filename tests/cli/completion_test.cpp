// The shell completions complete what the parser takes: every option of every
// subcommand, the words of each option that takes one of a list, and the
// subcommands. bash runs its script under Debian's bash-completion loader,
// fish its own, and an interactive zsh on a pseudo-terminal lists what its
// script offers.
#include "cli/completions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/format.h"
#include "cli/options.h"
#include "cli/run.h"
#include "cli/subcommand.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kBashLoader = "/usr/share/bash-completion/bash_completion";

std::string sh_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Standard output of `command` through sh; its exit status in `status`.
std::string output_of(const std::string& command, int& status) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    status = ::pclose(p);
    return out;
}

std::set<std::string> words_of(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string word = line.substr(0, line.find('\t'));  // fish: word, tab, description
        if (!word.empty()) out.insert(word);
    }
    return out;
}

struct Declared {
    std::string command;
    std::vector<std::string> names;                               // every option name
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;  // option, its words
};

// What the parser declares for each subcommand: its own options, the common
// ones and help.
std::vector<Declared> declared() {
    std::vector<Declared> out;
    for (const cli::Subcommand* s : cli::subcommands()) {
        Declared d{.command = std::string(s->name), .names = {"-h", "--help"}, .lists = {}};
        cli::Options o;
        const cli::Compute unused = s->declare(o, {*values::Date::from_ymd(2026, 12, 22)});
        cli::CommonOptions common;
        cli::declare_common(o, common, *s);
        for (const cli::OptionEntry& entry : o.entries()) {
            if (entry.hidden) continue;
            for (const std::string& n : cli::names_of(entry)) d.names.push_back(n);
            if (!entry.choices.empty())
                d.lists.emplace_back(cli::names_of(entry).back(), entry.choices);
        }
        out.push_back(std::move(d));
    }
    return out;
}

class Completion : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* shell : {"bash", "zsh", "fish"}) {
            const std::string script = cli::completion_script(shell);
            ASSERT_FALSE(script.empty()) << shell;
            testing_support::write_file(dir_ / shell, script);
        }
    }

    // What bash offers for `pelverin WORDS...` with the cursor after the last.
    // As bash does, "--format=cs" is the three words "--format", "=" and "cs"
    // of one word of the line.
    std::set<std::string> bash(const std::vector<std::string>& words) {
        std::string line = "source " + sh_quoted(kBashLoader) + " && source " +
                           sh_quoted((dir_ / "bash").string()) + " && COMP_WORDS=(pelverin";
        std::string typed = "pelverin";
        std::size_t last = 0;
        for (const std::string& w : words) {
            typed += " " + w;
            const auto equals = w.find('=');
            std::vector<std::string> parts{w};
            if (equals != std::string::npos) parts = {w.substr(0, equals), "="};
            if (equals != std::string::npos && equals + 1 < w.size())
                parts.push_back(w.substr(equals + 1));
            for (const std::string& part : parts) line += " " + sh_quoted(part), ++last;
        }
        line += ") && COMP_CWORD=" + std::to_string(last) + " && COMP_LINE=" + sh_quoted(typed) +
                " && COMP_POINT=${#COMP_LINE} && _pelverin"
                " && printf '%s\\n' \"${COMPREPLY[@]}\"";
        int status = -1;
        const std::string out = output_of("bash -c " + sh_quoted(line) + " 2>&1", status);
        EXPECT_EQ(status, 0) << out;
        return words_of(out);
    }

    // What fish offers for the command line `line`.
    std::set<std::string> fish(const std::string& line) {
        const std::string script = "source " + sh_quoted((dir_ / "fish").string()) +
                                   "; complete -C" + sh_quoted("pelverin " + line);
        int status = -1;
        const std::string out = output_of("fish -c " + sh_quoted(script) + " 2>&1", status);
        EXPECT_EQ(status, 0) << out;
        return words_of(out);
    }

    std::string zsh_script() { return testing_support::read_file(dir_ / "zsh"); }

    // What an interactive zsh lists for `pelverin LINE` and two tabs (its
    // completion folder holds _pelverin), read until `until` has come.
    std::string zsh(const std::string& line, const std::string& until = " -- ") {
        const auto folder = dir_ / "zsh-functions";
        std::filesystem::create_directories(folder);
        testing_support::write_file(folder / "_pelverin", zsh_script());
        int status = -1;
        const std::string out = output_of(
            "python3 " + sh_quoted(std::string(PELVERIN_SOURCE_DIR) + "/tests/cli/zsh_complete.py") +
                " " + sh_quoted(folder.string()) + " " + sh_quoted("pelverin " + line) + " " +
                sh_quoted(until) + " 2>&1",
            status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    testing_support::TempDir dir_{"pelverin-completion"};
};

TEST_F(Completion, EveryShellIsThere) {
    int status = -1;
    output_of("test -r " + std::string(kBashLoader), status);
    EXPECT_EQ(status, 0) << "bash-completion is not installed";
    for (const char* shell : {"bash", "zsh", "fish"}) {
        output_of(std::string("command -v ") + shell + " >/dev/null", status);
        EXPECT_EQ(status, 0) << shell << " is not installed";
    }
    output_of("zsh -n " + sh_quoted((dir_ / "zsh").string()), status);
    EXPECT_EQ(status, 0) << "zsh reads its script";
    output_of("fish -n " + sh_quoted((dir_ / "fish").string()), status);
    EXPECT_EQ(status, 0) << "fish reads its script";
}

TEST_F(Completion, TheSubcommandsAndTheProgramsOptions) {
    std::set<std::string> want{"batch", "--no-mouse", "--version", "-h", "--help"};
    for (const cli::Subcommand* s : cli::subcommands()) want.emplace(s->name);
    EXPECT_EQ(bash({""}), want);
    std::set<std::string> commands = want;
    for (const char* option : {"--no-mouse", "--version", "-h", "--help"}) commands.erase(option);
    EXPECT_EQ(fish(""), commands);
    for (const std::string& c : commands)
        EXPECT_THAT(zsh_script(), ::testing::HasSubstr("\n    '" + c + ":")) << c;
}

TEST_F(Completion, EveryOptionOfEverySubcommandAndTheWordsItTakes) {
    const std::string script = zsh_script();
    for (const Declared& d : declared()) {
        SCOPED_TRACE(d.command);
        const std::set<std::string> want(d.names.begin(), d.names.end());
        EXPECT_EQ(bash({d.command, "-"}), want);
        EXPECT_EQ(fish(d.command + " -"), want);
        // zsh: the subcommand's function names each option in an entry.
        const auto from = script.find("\n_pelverin_" + d.command + "() {\n");
        ASSERT_NE(from, std::string::npos);
        const std::string function = script.substr(from, script.find("\n}\n", from) - from);
        // '--amount=[...]', {-o+,--output=}'[...]': a value after "=" or at once.
        for (const std::string& n : d.names)
            EXPECT_TRUE(std::regex_search(function, std::regex("['{,]" + n + "[=+]?[[,}]"))) << n;
        // An interactive zsh lists each of them.
        const std::string listed = zsh(d.command + " -");
        for (const std::string& n : d.names)
            EXPECT_TRUE(std::regex_search(listed, std::regex("(^|\\s)" + n + "(\\s|$)")))
                << n << " in\n" << listed;
        for (const auto& [option, list] : d.lists) {
            const std::set<std::string> words(list.begin(), list.end());
            EXPECT_EQ(bash({d.command, option, ""}), words) << option;
            EXPECT_EQ(fish(d.command + " " + option + " "), words) << option;
            std::string joined;
            for (const std::string& w : list) joined += (joined.empty() ? "" : " ") + w;
            EXPECT_NE(function.find(":value:(" + joined + ")"), std::string::npos) << option;
        }
    }
    // --format offers every format.
    std::set<std::string> formats;
    for (const cli::Format* f : cli::formats()) formats.emplace(f->name);
    EXPECT_EQ(bash({"payment", "--format", ""}), formats);
    // A value is no option: after --amount nothing is offered.
    EXPECT_EQ(bash({"payment", "--amount", ""}), std::set<std::string>{});
}

// The options a --help lists: "-o,--output FILE" is -o and --output.
std::set<std::string> options_in_help(const std::vector<std::string>& command) {
    const auto help = cli_test::run(command);
    EXPECT_EQ(help.status, 0) << help.err;
    const auto from = help.out.find("\nOptions:\n");
    std::istringstream in(help.out.substr(from, help.out.find("\n\n", from + 1) - from));
    std::set<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("  -")) continue;
        std::istringstream names(line.substr(2, line.find(' ', 2) - 2));
        for (std::string name; std::getline(names, name, ',');) out.insert(name);
    }
    return out;
}

// batch's options, as its --help lists them, and with a subcommand those of
// its own that batch takes for every loan, as `batch NAME --help` lists them.
TEST_F(Completion, BatchItsOptionsAndItsSubcommandsOwn) {
    const std::set<std::string> batch_options = options_in_help({"batch", "--help"});
    ASSERT_THAT(batch_options, ::testing::IsSupersetOf({"--input", "-o", "--output", "-h", "--help"}));
    std::set<std::string> subcommands;
    for (const cli::Subcommand* s : cli::subcommands()) subcommands.emplace(s->name);
    EXPECT_EQ(bash({"batch", ""}), subcommands);
    EXPECT_EQ(bash({"batch", "-"}), batch_options);
    EXPECT_EQ(fish("batch "), subcommands);
    for (const cli::Subcommand* s : cli::subcommands()) {
        const std::string name(s->name);
        SCOPED_TRACE(name);
        std::set<std::string> want = options_in_help({"batch", name, "--help"});
        EXPECT_THAT(want, ::testing::IsSupersetOf(batch_options));
        cli::Options o;
        const cli::Compute unused = s->declare(o, {*values::Date::from_ymd(2026, 12, 22)});
        for (const cli::OptionEntry& entry : o.entries())
            for (const std::string& n : cli::names_of(entry)) EXPECT_TRUE(want.contains(n)) << n;
        EXPECT_EQ(bash({"batch", name, "-"}), want);
        EXPECT_EQ(fish("batch " + name + " -"), want);
    }
    EXPECT_EQ(bash({"batch", "payment", "--format", ""}), (std::set<std::string>{"csv", "json"}));
}

// `pelverin batch [OPTIONS] SUBCOMMAND`: after batch's own options (and
// their values) come its subcommands, then the subcommand's options.
TEST_F(Completion, AfterBatchsOwnOptions) {
    std::set<std::string> subcommands;
    for (const cli::Subcommand* s : cli::subcommands()) subcommands.emplace(s->name);
    const std::set<std::string> payment = options_in_help({"batch", "payment", "--help"});
    const std::set<std::string> rounding{"none", "cents"};
    const std::vector<std::vector<std::string>> before[] = {
        {{"batch", "--input", "loans.csv", ""}, {"batch", "--format", "json", ""},
         {"batch", "--jobs", "4", "--number-from=7", "-o", "out.csv", ""},
         {"batch", "--format=json", ""}}};
    for (const auto& words : before[0]) {
        SCOPED_TRACE(words[2]);
        EXPECT_EQ(bash(words), subcommands);
        std::vector<std::string> then = words;
        then.back() = "payment";
        then.emplace_back("-");
        EXPECT_EQ(bash(then), payment);
        then.back() = "--rounding";
        then.emplace_back("");
        EXPECT_EQ(bash(then), rounding);
    }
    EXPECT_EQ(fish("batch --input loans.csv "), subcommands);
    EXPECT_EQ(fish("batch --format json payment --rounding "), rounding);
    // zsh lists the subcommands, then the subcommand's options and their words.
    const std::string listed = zsh("batch --input loans.csv --format json ", "dropin");
    for (const std::string& s : subcommands) EXPECT_THAT(listed, ::testing::HasSubstr(s));
    const std::string options = zsh("batch --format json payment --");
    for (const char* o : {"--schedule", "--rounding", "--first", "--jobs"})
        EXPECT_THAT(options, ::testing::HasSubstr(o));
    EXPECT_THAT(zsh("batch --format json payment --rounding ", "cents"),
                ::testing::HasSubstr("none"));
}

// A value in the same word as its option, after "=".
TEST_F(Completion, TheValueAfterTheEqualsSign) {
    std::set<std::string> formats;
    for (const cli::Format* f : cli::formats()) formats.emplace(f->name);
    EXPECT_EQ(bash({"payment", "--format="}), formats);
    EXPECT_EQ(bash({"payment", "--format=c"}), std::set<std::string>{"csv"});
    EXPECT_EQ(bash({"rate", "--format="}), (std::set<std::string>{"text", "csv", "json"}));
    EXPECT_EQ(bash({"batch", "--format=j"}), std::set<std::string>{"json"});
    EXPECT_EQ(bash({"batch", "payment", "--rounding="}), (std::set<std::string>{"none", "cents"}));
    EXPECT_EQ(bash({"payment", "--amount=1"}), std::set<std::string>{});
    std::set<std::string> with_option;
    for (const std::string& f : formats) with_option.insert("--format=" + f);
    EXPECT_EQ(fish("payment --format="), with_option);
    EXPECT_EQ(fish("batch payment --rounding=c"), std::set<std::string>{"--rounding=cents"});
    const std::string listed = zsh("payment --format=", "xlsx");
    for (const std::string& f : formats) EXPECT_THAT(listed, ::testing::HasSubstr(f));
    EXPECT_THAT(zsh("balance --rounding=c", "cents"), ::testing::HasSubstr("--rounding=cents"));
}

}  // namespace
