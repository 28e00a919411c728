/*
 * Holds the table of output formats and the lookups on it. A row joins a --format word to its help
 * line, its terminal rule and its render function, and execute() works from such a row without
 * knowing which format it is. The order of the rows matters, as the first is the default. The two
 * functions at the end pick the table that formats of the printed table write.
 */
#include "cli/format.h"

#include <algorithm>
#include <stdexcept>

#include "cli/named_rows.h"
#include "cli/spreadsheet.h"

namespace cli {

// Each is defined in the file of its name.
std::string render_text(const Result& result);
std::string render_csv(const Result& result);
std::string render_json(const Result& result);
std::string render_prn(const Result& result);
std::string render_wk1(const Result& result);
std::string render_svg(const Result& result);

namespace {

// Worded to follow the prefix execute() puts before it: "--format wk1: a worksheet is binary...".
constexpr std::string_view kWorksheetIsBinary =
    "a worksheet is binary and is not written to a terminal; "
    "give -o FILE or send standard output to a pipe or a file";
constexpr std::string_view kWorkbookIsBinary =
    "a workbook is binary and is not written to a terminal; "
    "give -o FILE or send standard output to a pipe or a file";

// clang-format off
const Format kRows[] = {
    {"text", "labelled figures and an aligned table, for reading (the default)", false, {}, render_text},
    {"csv", "RFC 4180 with a header row: the table, or one row of inputs and figures", false, {}, render_csv},
    {"json", "one object with the inputs, the figures and the table rows", false, {}, render_json},
    {"prn", "the text report of the table, as the screens write it to a file", true, {}, render_prn},
    {"wk1", "the worksheet file of the table (needs -o FILE or a pipe)", true, kWorksheetIsBinary, render_wk1},
    {"xlsx", "a workbook of formulas that recalculate (needs -o FILE or a pipe)", true, kWorkbookIsBinary, xlsx_of},
    {"svg", "a picture of the table: an SVG 1.1 document of 800 x 450", true, {}, render_svg},
};
// clang-format on

constexpr auto kFormats = pointers_to(kRows);

}  // namespace

// The span and the rows it points to are constants of the whole program, so callers may keep the
// pointers.
std::span<const Format* const> formats() {
    return kFormats;
}

std::vector<std::string> format_names() {
    std::vector<std::string> names;
    for (const Format* f : formats()) names.emplace_back(f->name);
    return names;
}

const ResultTable* first_printed(const Result& result) {
    // With tables marked false, true, true the second is taken. The pointer leads into `result`,
    // so it is good only while that result lives and its tables stay put.
    const auto t = std::find_if(result.tables.begin(), result.tables.end(),
                                [](const ResultTable& table) { return table.printed; });
    return t == result.tables.end() ? nullptr : &*t;
}

const ResultTable& printed_table(const Result& result) {
    const ResultTable* t = first_printed(result);
    // A logic_error and not a UsageError: a missing table here is a mistake in the program, not in
    // what the user typed.
    if (!t) throw std::logic_error("prn and wk1 need a printed table");
    return *t;
}

}  // namespace cli
