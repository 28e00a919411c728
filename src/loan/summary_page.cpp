/*
 * Puts positioned texts on a print channel and supplies the hyphen rule between them.
 */
#include "loan/summary_page.h"

namespace loan {

void write_page(output::PrintChannel& out, const std::vector<PageText>& texts) {
    for (const auto& t : texts) out.say(t.line, t.col, t.text);
}

std::string rule_line() {
    return std::string(80, '-');
}

}  // namespace loan
