#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "values/value.h"

// A calculator's figures, declared once for every view of them: the screen's
// results panels and summary page show their lines, the command line's text,
// CSV and JSON their key, label and kind.
namespace formulas {

// How a value is shown: the kind decides its decimals, its text on a terminal
// and its plain form in CSV and JSON.
enum class Kind {
    money,    // 2 decimals; "$ 1,234.50" on a terminal
    percent,  // 2 decimals; "8.50 %"
    rate,     // a rate worked out, in percent: 4 decimals on a terminal ("7.9997 %"), 10 in CSV and
              // JSON
    periods,  // 2 decimals; "360.00 periods"
    count,    // a whole number
    date,     // MM/DD/YYYY on a terminal, YYYY-MM-DD in CSV and JSON
    number,   // the payment number of a schedule row, kept as right-aligned text
    text,     // a word, as it is
};

// A line of text at a row (or a page's line) and column; row 0: not shown.
struct FigureLine {
    int row = 0, col = 0;
    std::string text{};
};

// One figure of a calculator. `key` empty: a line of the screen alone, such as
// the loan it was given (the command line lists that among its inputs).
struct Figure {
    std::string_view key{};    // the CSV column and JSON member
    std::string_view label{};  // on a terminal
    Kind kind = Kind::money;
    values::Value value{};  // as computed, never rounded
    FigureLine screen{};    // UTF-8, "─" in the rules
    FigureLine page{};      // the printed line, plain hyphens
};

using Figures = std::vector<Figure>;

// Whether a calculator's figures_of makes the screen and page lines, or leaves
// them empty for a caller that reads only the key, label, kind and value of
// the figures with a key (the command line, once a loan): a calculator may
// leave out the lines of the screen alone then.
enum class Lines { made, left_out };

// A screen line and the page line that is the same text with hyphens for its
// rule characters: `label` (UTF-8, "─" in the rule) and `value` at `col`, on
// screen row `row` and page line `line`.
struct RuledLines {
    FigureLine screen, page;
};
RuledLines ruled(int row, int line, int col, std::string_view label, const std::string& value);

// A figure that `ruled` lines show.
Figure ruled_figure(std::string_view key, std::string_view label, Kind kind, values::Value value,
                    RuledLines lines);

}  // namespace formulas
