// The examples of the READMEs and the manual page that show a figure: each
// `pelverin ...` line of an example block with a comment (`# Label value`)
// is run, and its output has that line (runs of blanks taken as one).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/temp_dir.h"

namespace {

struct Example {
    std::string line;    // as written, for the failure's message
    std::vector<std::string> args;
    std::string figure;  // the comment
};

// Runs of blanks as one blank, none at the ends.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The commented `pelverin` lines of the example blocks: fenced ``` in
// Markdown, between .EX and .EE in the manual (whose escapes are undone).
// A line ended by a backslash goes on on the next.
std::vector<Example> examples(const std::string& text, bool manual) {
    std::vector<Example> out;
    bool inside = false;
    std::string pending;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (manual ? (line == ".EX" || line == ".EE") : line.starts_with("```")) {
            inside = manual ? line == ".EX" : !inside;
            continue;
        }
        if (!inside) continue;
        if (manual) {
            std::string plain;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
                if (line.compare(i, 2, "\\e") == 0) {
                    plain += '\\';
                    ++i;
                    continue;
                }
                plain += line[i];
            }
            line = plain;
        }
        if (!pending.empty()) line = pending + " " + line;
        pending.clear();
        if (line.ends_with("\\")) {
            pending = line.substr(0, line.size() - 1);
            continue;
        }
        const auto hash = line.find(" # ");
        if (!line.starts_with("pelverin ") || hash == std::string::npos) continue;
        Example e{.line = line, .args = {}, .figure = squeezed(line.substr(hash + 3))};
        std::istringstream words(line.substr(9, hash - 9));
        for (std::string w; words >> w;) e.args.push_back(w);
        out.push_back(e);
    }
    return out;
}

void expect_figures_shown(const std::string& file, bool manual, std::size_t at_least) {
    const std::vector<Example> found = examples(
        testing_support::read_file(std::string(PELVERIN_SOURCE_DIR) + "/" + file), manual);
    EXPECT_GE(found.size(), at_least) << file;
    for (const Example& e : found) {
        const auto r = cli_test::run(e.args);
        EXPECT_EQ(r.status, 0) << e.line << "\n" << r.err;
        bool shown = false;
        std::istringstream out(r.out);
        for (std::string line; std::getline(out, line);) shown = shown || squeezed(line) == e.figure;
        EXPECT_TRUE(shown) << file << ": " << e.line << "\ngives:\n" << r.out;
    }
}

TEST(DocExamples, ReadmeExamplesGiveTheFiguresShown) {
    expect_figures_shown("README.md", false, 7);
}

TEST(DocExamples, DocReadmeExamplesGiveTheFiguresShown) {
    expect_figures_shown("doc/README.md", false, 1);
}

TEST(DocExamples, ManualExamplesGiveTheFiguresShown) {
    expect_figures_shown("doc/pelverin.1", true, 3);
}

}  // namespace
