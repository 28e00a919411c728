/*
 * Makes the texts of a summary page and writes them in line order, so the pieces may be joined in
 * any order beforehand.
 */
#include "calc/summary_page.h"

#include <algorithm>

#include "shell/toolkit.h"

namespace calc {

void write_page(writers::PrintChannel& out, const std::vector<PageText>& texts) {
    std::vector<PageText> sorted = texts;
    // The sort must be stable: only lines are compared, and texts sharing a line have to keep
    // their given order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PageText& a, const PageText& b) { return a.line < b.line; });
    for (const auto& t : sorted) out.say(t.line, t.col, t.text);
}

PageText page_rule(int line) {
    return {line, 0, std::string(80, '-')};
}

PageText page_title(int line, const std::string& title) {
    return {line, shell::CENTER(title), title};
}

// `a` is taken by value, so the caller's vector stays unchanged unless it is moved in.
std::vector<PageText> operator+(std::vector<PageText> a, const std::vector<PageText>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace calc
