#pragma once

#include <string>

namespace testing_support {

// The bytes a page is expected to hold, put together as the print channel writes
// them: CR LF for every line advanced, then blanks up to the column. Lines and
// columns count from 0; text placed later on the same line starts at its column.
struct PrintedPage {
    std::string bytes;
    int line = 0, col = 0;

    void at(int l, int c, const std::string& text) {
        for (; line < l; ++line) bytes += "\r\n", col = 0;
        if (c > col) bytes += std::string(static_cast<std::size_t>(c - col), ' ');
        bytes += text;
        col = c + static_cast<int>(text.size());
    }
    // A summary page's banner: a rule of 80 hyphens on `l`, the title at column
    // `c` of the line below, another rule under it.
    void banner(int l, int c, const std::string& title) {
        at(l, 0, std::string(80, '-'));
        at(l + 1, c, title);
        at(l + 2, 0, std::string(80, '-'));
    }
    // The page as the channel ends it: form feed, carriage return.
    std::string ended() const { return bytes + "\f\r"; }
};

}  // namespace testing_support
