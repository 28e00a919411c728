// --format csv: RFC 4180 (CRLF, quoted where needed) with a header row: the
// table's rows, or, without a table, one row of the inputs and figures; plain
// numbers with `.` decimals and no separators, ISO dates.
#include <string>
#include <vector>

#include "cli/format.h"
#include "cli/plain.h"
#include "cli/usage_error.h"

namespace cli {

namespace {

std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csv_line(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0) out += ',';
        out += csv_field(fields[k]);
    }
    return out + "\r\n";
}

std::string render(const Result& r) {
    std::vector<std::string> head, values;
    if (r.tables.size() > 1)
        throw UsageError("--format csv: a CSV file holds one table; ask for one of them");
    if (r.tables.empty()) {
        for (const auto* items : {&r.inputs, &r.figures})
            for (const Item& item : *items) {
                head.push_back(item.key);
                values.push_back(plain(item.value, item.kind));
            }
        return csv_line(head) + csv_line(values);
    }
    const ResultTable& t = r.tables.front();
    for (const Column& c : t.columns) head.push_back(c.key);
    std::string out = csv_line(head);
    const values::TableView rows = t.view();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        values.clear();
        const std::size_t width = rows.width(i);
        for (std::size_t k = 0; k < t.columns.size(); ++k)
            values.push_back(k < width ? plain(rows.cell(i, k), t.columns[k].kind) : "");
        out += csv_line(values);
    }
    return out;
}

}  // namespace

extern const Format csv_format{
    .name = "csv",
    .summary = "RFC 4180 with a header row: the table, or one row of inputs and figures",
    .render = render,
};

}  // namespace cli
