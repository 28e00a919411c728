// --format text: the inputs and figures as labelled lines, then each table in
// aligned columns, for a person at a terminal.
#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "cli/format.h"
#include "cli/plain.h"

namespace cli {

namespace {

std::string text_table(const ResultTable& t) {
    std::vector<std::vector<std::string>> cells;
    const values::TableView rows = t.view();
    cells.reserve(rows.size());
    std::vector<std::size_t> widths;
    for (const Column& c : t.columns) widths.push_back(c.label.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& line = cells.emplace_back();
        const std::size_t width = rows.width(i);
        for (std::size_t k = 0; k < t.columns.size(); ++k) {
            line.push_back(k < width ? shown(rows.cell(i, k), t.columns[k].kind, true) : "");
            widths[k] = std::max(widths[k], line.back().size());
        }
    }
    std::string out;
    auto put_line = [&](auto&& cell_of) {
        for (std::size_t k = 0; k < t.columns.size(); ++k) {
            const std::string cell = cell_of(k);
            if (k > 0) out += "  ";
            out += std::string(widths[k] - cell.size(), ' ') + cell;
        }
        out += "\n";
    };
    put_line([&](std::size_t k) { return t.columns[k].label; });
    for (const auto& line : cells) put_line([&](std::size_t k) { return line[k]; });
    return out;
}

std::string render(const Result& r) {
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
            if (number && !std::isfinite(*number)) continue;
            out += item.label + std::string(width + 2 - item.label.size(), ' ') +
                   shown(item.value, item.kind, false) + "\n";
        }
    }
    if (!r.notes.empty()) out += "\n";
    for (const std::string& note : r.notes) out += note + "\n";
    for (const ResultTable& t : r.tables) out += "\n" + text_table(t);
    return out;
}

}  // namespace

extern const Format text_format{
    .name = "text",
    .summary = "labelled figures and an aligned table, for reading (the default)",
    .render = render,
};

}  // namespace cli
