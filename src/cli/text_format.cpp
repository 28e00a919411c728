// --format text: the inputs and figures as labelled lines, then each table in
// aligned columns, for a person at a terminal; a table wider than 80 columns
// goes in blocks of columns, each led by its first column.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/chart_schedule.h"
#include "cli/format.h"
#include "cli/plain.h"
#include "writers/text_chart.h"

namespace cli {

namespace {

constexpr std::size_t kLineWidth = 80;

// The columns after the first in blocks of equal count, as few blocks as let
// every line, the first column and a block, fit kLineWidth (a column too wide
// for any block stands alone).
std::vector<std::pair<std::size_t, std::size_t>> blocks(const std::vector<std::size_t>& widths) {
    const std::size_t rest = widths.size() - 1;
    std::size_t count = rest;  // columns in a block
    const auto fits = [&](std::size_t size) {
        for (std::size_t from = 1; from < widths.size(); from += size) {
            std::size_t line = widths[0];
            for (std::size_t k = from; k < std::min(from + size, widths.size()); ++k)
                line += 2 + widths[k];
            if (line > kLineWidth) return false;
        }
        return true;
    };
    for (std::size_t parts = 1; parts <= rest; ++parts) {
        count = (rest + parts - 1) / parts;
        if (fits(count)) break;
    }
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t from = 1; from < widths.size(); from += count)
        out.emplace_back(from, std::min(from + count, widths.size()));
    if (out.empty()) out.emplace_back(1, 1);
    return out;
}

std::string text_table(const ResultTable& t) {
    std::vector<std::vector<std::string>> cells;
    const values::TableView rows = t.view();
    cells.reserve(rows.size());
    std::vector<std::size_t> widths;
    for (const Column& c : t.columns) widths.push_back(c.label.size());
    std::size_t next_mark = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& line = cells.emplace_back();
        const std::size_t width = rows.width(i);
        for (std::size_t k = 0; k < t.columns.size(); ++k) {
            line.push_back(k < width ? shown(rows.cell(i, k), t.columns[k].kind, true) : "");
            if (k == 0 && next_mark < t.marked.size() && t.marked[next_mark] == i) {
                line.back().insert(0, "*");
                ++next_mark;
            }
            widths[k] = std::max(widths[k], line.back().size());
        }
    }
    std::string out;
    if (t.columns.empty()) return out;
    for (const auto& block : blocks(widths)) {
        // Plain names: a lambda cannot capture a structured binding in Clang 14.
        const std::size_t from = block.first, to = block.second;
        auto put_line = [&](auto&& cell_of) {
            const auto put = [&](std::size_t k) {
                const std::string cell = cell_of(k);
                out += std::string(widths[k] - cell.size(), ' ') + cell;
            };
            put(0);
            for (std::size_t k = from; k < to; ++k) {
                out += "  ";
                put(k);
            }
            out += "\n";
        };
        if (from > 1) out += "\n";
        put_line([&](std::size_t k) { return t.columns[k].label; });
        for (const auto& line : cells) put_line([&](std::size_t k) { return line[k]; });
    }
    return out;
}

// Whether the locale in force for characters is UTF-8: the first of LC_ALL,
// LC_CTYPE and LANG that is set names it.
bool utf8_locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale = value;
        for (char& c : locale) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
    }
    return false;
}

}  // namespace

std::string render_text(const Result& r) {
    std::size_t width = 0;
    for (const auto* items : {&r.inputs, &r.figures})
        for (const Item& item : *items) width = std::max(width, item.label.size());
    std::string out;
    for (const auto* items : {&r.inputs, &r.figures}) {
        if (items->empty()) continue;
        if (!out.empty()) out += "\n";
        for (const Item& item : *items) {
            // A figure without a value (empty in CSV, null in JSON) has no line.
            const double* number = std::get_if<double>(&item.value);
            if (!has_value(item.value) || (number && !std::isfinite(*number))) continue;
            out += item.label;
            out += std::string(width + 2 - item.label.size(), ' ') +
                   shown(item.value, item.kind, false) + "\n";
        }
    }
    if (!r.notes.empty()) out += "\n";
    for (const std::string& note : r.notes) out += note + "\n";
    if (r.chart)
        out += "\n" + writers::text_chart(*r.chart, utf8_locale(), rate_marks(r, *r.chart));
    for (const ResultTable& t : r.tables) out += "\n" + text_table(t);
    return out;
}

}  // namespace cli
