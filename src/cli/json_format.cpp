// --format json: one object with the command, its inputs, its figures, the
// screen's notes and the rows of each table.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/format.h"
#include "cli/json_object.h"
#include "cli/plain.h"

namespace cli {

namespace {

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string json_value(const values::Value& value, Kind kind) {
    if (const auto* number = std::get_if<double>(&value)) {
        const std::string text = plain(*number, kind);
        // A number that plain() renders as empty text becomes null, since a member with nothing
        // after its colon is not JSON.
        return text.empty() ? "null" : text;
    }
    if (const auto* date = std::get_if<values::Date>(&value))
        return date->empty() ? "null" : json_string(iso(*date));
    const std::string text = plain(value, kind);
    // Text of Kind::number made of digits alone is written bare: 360, not "360". Empty text fails
    // the test and stays a string.
    if (kind == Kind::number && !text.empty() &&
        text.find_first_not_of("0123456789") == std::string::npos)
        return text;
    return json_string(text);
}

std::string json_members(const std::vector<Item>& items) {
    std::string out = "{";
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += ", ";
        out += json_string(items[k].key) + ": " + json_value(items[k].value, items[k].kind);
    }
    return out + "}";
}

}  // namespace

std::string render_json(const Result& r) {
    std::string out;
    json_object(out, r);
    return out;
}

void json_object(std::string& out, const Result& r, const LeadColumn* lead, bool one_line) {
    const char* member = one_line ? ", " : ",\n  ";
    const char* row = one_line ? ", " : ",\n    ";
    out += one_line ? "{" : "{\n  ";
    if (lead) {
        out += json_string(std::string(lead->key)) + ": ";
        // The lead's value is appended as it stands, so the caller must pass valid JSON, quotes
        // included when it is a string.
        out += lead->value;
        out += member;
    }
    out += "\"command\": " + json_string(r.command);
    out += member;
    out += "\"inputs\": " + json_members(r.inputs);
    out += member;
    out += "\"figures\": " + json_members(r.figures);
    // A result that warns gets this member even without a note, as an empty list.
    if (r.warns || !r.notes.empty()) {
        out += member;
        out += "\"notes\": [";
        for (std::size_t k = 0; k < r.notes.size(); ++k)
            out += (k > 0 ? ", " : "") + json_string(r.notes[k]);
        out += "]";
    }
    for (const ResultTable& t : r.tables) {
        // A grid lists its column keys once, in a member of their own, and writes its rows as
        // arrays; other tables repeat the keys in each row's object.
        const bool arrays = t.grid;
        if (arrays) {
            out += member;
            out += json_string(t.key + "_columns") + ": [";
            for (std::size_t k = 0; k < t.columns.size(); ++k)
                out += (k > 0 ? ", " : "") + json_string(t.columns[k].key);
            out += "]";
        }
        out += member;
        out += json_string(t.key) + ": [";
        const values::TableView rows = t.view();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out += i > 0 ? row : (one_line ? "" : "\n    ");
            out += arrays ? "[" : "{";
            const std::size_t width = rows.width(i);
            // A row narrower than the table's columns ends at its own width, and the cells it
            // lacks are left out.
            for (std::size_t k = 0; k < t.columns.size() && k < width; ++k) {
                if (k > 0) out += ", ";
                if (!arrays) out += json_string(t.columns[k].key) + ": ";
                out += json_value(rows.cell(i, k), t.columns[k].kind);
            }
            out += arrays ? "]" : "}";
        }
        // With no rows no line was broken after the bracket, so an empty table closes at once as
        // [].
        out += rows.empty() || one_line ? "]" : "\n  ]";
    }
    out += one_line ? "}\n" : "\n}\n";
}

}  // namespace cli
