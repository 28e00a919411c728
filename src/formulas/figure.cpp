/*
 * Builds the screen and page forms of one ruled line from a single label and value, and wraps such
 * a pair into a figure.
 */
#include "formulas/figure.h"

namespace formulas {

RuledLines ruled(int row, int line, int col, std::string_view label, const std::string& value) {
    std::string plain;
    constexpr std::string_view kRule = "─";
    for (std::size_t i = 0; i < label.size();) {
        // The rule character takes several bytes in UTF-8, so the index skips all of them for one
        // hyphen; both lines then have the same width in columns.
        if (label.substr(i, kRule.size()) == kRule) {
            plain += '-';
            i += kRule.size();
        } else {
            plain += label[i++];
        }
    }
    return {{row, col, std::string(label) + value}, {line, col, plain + value}};
}

Figure ruled_figure(std::string_view key, std::string_view label, Kind kind, values::Value value,
                    RuledLines lines) {
    return {key, label, kind, std::move(value), std::move(lines.screen), std::move(lines.page)};
}

}  // namespace formulas
