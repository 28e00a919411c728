// The batch input's lines: read in blocks, each within the limit, a longer
// one cut off and skipped to its end.
#include "cli/batch_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Line {
    std::string text;
    bool too_long;
    bool operator==(const Line&) const = default;
};

std::vector<Line> lines_of(const std::string& input, std::size_t max) {
    std::istringstream in(input);
    cli::BatchLines lines(in, max);
    std::vector<Line> out;
    std::string_view line;
    bool too_long = false;
    while (lines.next(line, too_long)) {
        out.push_back({std::string(line), too_long});
        EXPECT_EQ(lines.number(), out.size());
    }
    return out;
}

TEST(BatchLines, EndsAndLimits) {
    struct Case {
        std::string input;
        std::vector<Line> lines;
    } cases[] = {
        {"", {}},
        {"a\nb", {{"a", false}, {"b", false}}},
        {"a\r\nb\r\n", {{"a", false}, {"b", false}}},
        {"\n\n", {{"", false}, {"", false}}},
        // Exactly the limit, with and without a CR after it.
        {"12345678\n12345678\r\n", {{"12345678", false}, {"12345678", false}}},
        // One byte over, a CR that is text, and far over.
        {"123456789\nok", {{"12345678", true}, {"ok", false}}},
        {"12345678\rx\n", {{"12345678", true}}},
        {std::string(100000, 'x') + "\nok\n", {{"xxxxxxxx", true}, {"ok", false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.input, 8), c.lines) << c.input.substr(0, 20);
}

// A line that starts in one block read and ends in the next (or the one after)
// comes whole, its CR dropped, as a line within one block does.
TEST(BatchLines, LinesAcrossBlocks) {
    const std::string a(65530, 'a'), b(100, 'b'), c(64 * 1024, 'c');
    const std::string input = a + "\n" + b + "\r\n" + c + "\r\n" + c + c + "\nd";
    EXPECT_EQ(lines_of(input, cli::kMaxBatchLine),
              (std::vector<Line>{{a, false}, {b, false}, {c, false}, {c, true}, {"d", false}}));
}

}  // namespace
