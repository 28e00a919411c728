/*
 * Turns a screen into plain text and compares it with a stored dump, so that a mismatch reads as a
 * list of differing lines. The dump is built first in either mode: it then goes to the file or is
 * compared with the file's bytes as one string. Only when the strings differ are both split into
 * lines to word the failure.
 */
#include "support/screen_dump.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace testing_support {

namespace {

std::filesystem::path dump_path(std::string_view name) {
    return std::filesystem::path(PELVERIN_SOURCE_DIR) / "tests" / "screens" /
           (std::string(name) + ".screen");
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const char* shape_name(screen::CursorShape shape) {
    switch (shape) {
        case screen::CursorShape::None:
            return "hidden";
        case screen::CursorShape::Normal:
            return "normal";
        case screen::CursorShape::Insert:
            return "insert";
    }
    // Reached only by a value outside the enumerators, which the switch handles without a default.
    return "?";
}

}  // namespace

std::string screen_dump(const screen::Screen& s) {
    std::string out;
    for (int r = 0; r < screen::kRows; ++r) out += s.row_utf8(r) + "\n";
    out += "\n";
    // Letters in the order the attributes first appear, row by row.
    std::map<std::uint8_t, char> letters;
    std::string legend;
    for (int r = 0; r < screen::kRows; ++r) {
        for (int c = 0; c < screen::kCols; ++c) {
            const std::uint8_t attr = s.at(r, c).attr;
            auto it = letters.find(attr);
            if (it == letters.end()) {
                // The map's size before the insertion picks the letter: 0 gives 'a', 25 gives 'z',
                // 26 gives 'A'. If 1E appears first and 4F next, the legend reads "a=1E b=4F".
                const char letter = static_cast<char>(
                    letters.size() < 26 ? 'a' + letters.size() : 'A' + letters.size() - 26);
                it = letters.emplace(attr, letter).first;
                char hex[8];
                std::snprintf(hex, sizeof hex, "%02X", attr);
                legend += std::string(legend.empty() ? "" : " ") + letter + "=" + hex;
            }
            out += it->second;
        }
        out += "\n";
    }
    out += "\n" + legend + "\n";
    out += "cursor " + std::to_string(s.cursor_row()) + "," + std::to_string(s.cursor_col()) + " " +
           shape_name(s.cursor_shape()) + "\n";
    return out;
}

::testing::AssertionResult matches_screen(const screen::Screen& s, std::string_view name) {
    const std::string got = screen_dump(s);
    const auto path = dump_path(name);
    const char* write = std::getenv("PELVERIN_WRITE_SCREENS");
    // Only the exact value "1" writes; unset or anything else compares.
    if (write != nullptr && std::string(write) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << got;
        return ::testing::AssertionFailure() << "wrote " << path << ": look at it and run again";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "no screen " << path << "; it shows:\n" << got;
    std::ostringstream want;
    want << in.rdbuf();
    if (want.str() == got) return ::testing::AssertionSuccess();
    const auto a = lines_of(want.str()), b = lines_of(got);
    auto failure = ::testing::AssertionFailure();
    failure << "the screen differs from " << path << ":\n";
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string& x = i < a.size() ? a[i] : std::string();
        const std::string& y = i < b.size() ? b[i] : std::string();
        if (x != y) failure << "line " << i + 1 << "\n  want: " << x << "\n  got:  " << y << "\n";
    }
    return failure;
}

}  // namespace testing_support
