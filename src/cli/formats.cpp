#include "cli/format.h"

#include <algorithm>
#include <stdexcept>

namespace cli {

// Each is defined in the file of its name.
extern const Format text_format;
extern const Format csv_format;
extern const Format json_format;
extern const Format prn_format;
extern const Format wk1_format;
extern const Format xlsx_format;
extern const Format svg_format;

namespace {

const Format* const kFormats[] = {
    &text_format, &csv_format, &json_format, &prn_format, &wk1_format, &xlsx_format,
    &svg_format,
};

}  // namespace

std::span<const Format* const> formats() {
    return kFormats;
}

const Format* format_named(std::string_view name) {
    const auto it = std::find_if(std::begin(kFormats), std::end(kFormats),
                                 [&](const Format* f) { return f->name == name; });
    return it == std::end(kFormats) ? nullptr : *it;
}

const ResultTable& printed_table(const Result& result) {
    const auto t = std::find_if(result.tables.begin(), result.tables.end(),
                                [](const ResultTable& table) { return table.printed; });
    if (t == result.tables.end()) throw std::logic_error("prn and wk1 need a printed table");
    return *t;
}

}  // namespace cli
