#pragma once

#include <string>
#include <vector>

#include "output/print_channel.h"

namespace loan {

// One text of a printed summary page at its line and column.
struct PageText {
    int line = 0;
    int col = 0;
    std::string text;
};

// Writes the texts in order (the channel moves the print head there).
void write_page(output::PrintChannel& out, const std::vector<PageText>& texts);

// 80 hyphens, the rule lines of a summary page.
std::string rule_line();

}  // namespace loan
