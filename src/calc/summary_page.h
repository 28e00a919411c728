#pragma once

#include <string>
#include <vector>

#include "writers/print_channel.h"

namespace calc {

// One text of a printed summary page at its line and column.
struct PageText {
    int line = 0, col = 0;
    std::string text;
};

// Writes the texts of one page top to bottom, texts on one line in the order
// given (the channel moves the print head there), so a page can be put
// together from pieces in any order.
void write_page(writers::PrintChannel& out, const std::vector<PageText>& texts);

// 80 hyphens, the rule lines of a summary page, on `line`.
PageText page_rule(int line);
// A title centred on `line` as the screen centres it.
PageText page_title(int line, const std::string& title);

// The texts of `a` followed by those of `b`.
std::vector<PageText> operator+(std::vector<PageText> a, const std::vector<PageText>& b);

}  // namespace calc
