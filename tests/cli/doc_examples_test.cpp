// The examples of the READMEs and the manual page: each `pelverin ...` line of
// an example block is run. One with a comment (`# Label value`, or several
// such figures parted by "; ") has each figure as a line of its output (runs
// of blanks taken as one); one without runs to exit status 0 and writes
// something (its -o file, or what `> FILE` would take). Lines that read a file
// or a pipe (`--input`, `|`, `<`) stand for the reader's own data and are left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/temp_dir.h"

namespace {

struct Example {
    std::string line;    // as written, for the failure's message
    std::vector<std::string> args;
    std::vector<std::string> figures;  // the comment's; none for a line without one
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
        if (!line.starts_with("pelverin ")) continue;
        const auto hash = line.find(" # ");
        Example e{.line = line, .args = {}, .figures = {}};
        if (hash != std::string::npos) {
            const std::string comment = line.substr(hash + 3);
            for (std::size_t from = 0;;) {
                const auto at = comment.find("; ", from);
                e.figures.push_back(squeezed(comment.substr(from, at - from)));
                if (at == std::string::npos) break;
                from = at + 2;
            }
        }
        std::istringstream words(line.substr(9, hash == std::string::npos ? hash : hash - 9));
        bool reads = false;
        for (std::string w; words >> w;) {
            if (w == "|" || w == "<" || w == "--input") reads = true;
            e.args.push_back(w);
        }
        if (!reads) out.push_back(e);
    }
    return out;
}

// Runs the examples in a folder of their own, for the files they write.
void expect_figures_shown(const std::string& file, bool manual, std::size_t at_least) {
    const std::vector<Example> found = examples(
        testing_support::read_file(std::string(PELVERIN_SOURCE_DIR) + "/" + file), manual);
    std::size_t with_figures = 0;
    testing_support::TempDir dir;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    for (Example e : found) {
        std::string written;  // the file that -o or `> FILE` names
        for (std::size_t k = 0; k + 1 < e.args.size(); ++k)
            if (e.args[k] == "-o" || e.args[k] == ">") written = e.args[k + 1];
        if (const auto to = std::find(e.args.begin(), e.args.end(), ">"); to != e.args.end())
            e.args.erase(to, e.args.end());
        if (e.args.empty()) continue;  // the screens
        const auto r = cli_test::run(e.args);
        EXPECT_EQ(r.status, 0) << file << ": " << e.line << "\n" << r.err;
        if (e.figures.empty()) {
            EXPECT_TRUE(!r.out.empty() ||
                        (!written.empty() && !testing_support::read_file(written).empty()))
                << file << ": " << e.line << " writes nothing";
            continue;
        }
        ++with_figures;
        for (const std::string& figure : e.figures) {
            bool shown = false;
            std::istringstream out(r.out);
            for (std::string line; std::getline(out, line);) shown = shown || squeezed(line) == figure;
            EXPECT_TRUE(shown) << file << ": " << e.line << "\nhas no line '" << figure
                               << "'; it gives:\n" << r.out;
        }
    }
    std::filesystem::current_path(here);
    EXPECT_GE(with_figures, at_least) << file;
}

TEST(DocExamples, ReadmeExamplesGiveTheFiguresShown) {
    expect_figures_shown("README.md", false, 11);
}

TEST(DocExamples, DocReadmeExamplesGiveTheFiguresShown) {
    expect_figures_shown("doc/README.md", false, 1);
}

TEST(DocExamples, ManualExamplesGiveTheFiguresShown) {
    expect_figures_shown("doc/pelverin.1", true, 5);
}

}  // namespace
