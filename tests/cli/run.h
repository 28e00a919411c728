#pragma once

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace cli_test {

// One run of `pelverin ARGS...` on string streams; today is 12/22/2026.
struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

inline Run run(std::vector<std::string> args, bool terminal = false, std::istream* in = nullptr) {
    std::ostringstream out, err;
    args.insert(args.begin(), "pelverin");
    Run r;
    r.status = cli::run(args, {.out = out,
                               .err = err,
                               .out_is_terminal = terminal,
                               .today = *values::Date::from_ymd(2026, 12, 22),
                               .in = in});
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The loan most tests take: 100,000 at 8 % over 360 periods.
inline const std::vector<std::string> kLoan{"--amount", "100000", "--rate", "8", "--term", "360"};

// COMMAND, then the options of `loan`, then `more`.
inline std::vector<std::string> with_loan(std::string command, std::vector<std::string> more,
                                          const std::vector<std::string>& loan = kLoan) {
    std::vector<std::string> out{std::move(command)};
    out.insert(out.end(), loan.begin(), loan.end());
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// The lines of `text`, each ended by `end` ("\r\n" for CSV), and any text
// after the last.
inline std::vector<std::string> lines_of(const std::string& text, const std::string& end = "\n") {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size())
        out.push_back(text.substr(from, at - from));
    if (from < text.size()) out.push_back(text.substr(from));
    return out;
}

// The cells of one CSV line, split at the commas outside quotes (the quotes
// kept).
inline std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// The CSV `csv` without the loan's columns that each row of a table starts
// with (those whose key begins "loan_"; a batch's "loan" stays): the table's
// own columns, as a reader of the table alone takes them.
inline std::string table_of(const std::string& csv) {
    std::vector<bool> keep;
    std::string out;
    for (const std::string& line : lines_of(csv, "\r\n")) {
        const std::vector<std::string> cells = cells_of(line);
        if (keep.empty())
            for (const std::string& key : cells) keep.push_back(!key.starts_with("loan_"));
        std::string row;
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (k >= keep.size() || keep[k]) row += (row.empty() ? "" : ",") + cells[k];
        out += row + "\r\n";
    }
    return out;
}

// The cells of the column `key` of the CSV `csv`, from its first row under
// the header (none when no column has that key).
inline std::vector<std::string> column_of(const std::string& csv, const std::string& key) {
    const std::vector<std::string> lines = lines_of(csv, "\r\n");
    std::vector<std::string> out;
    if (lines.empty()) return out;
    const std::vector<std::string> header = cells_of(lines[0]);
    std::size_t at = 0;
    while (at < header.size() && header[at] != key) ++at;
    if (at == header.size()) return out;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> cells = cells_of(lines[k]);
        out.push_back(at < cells.size() ? cells[at] : "");
    }
    return out;
}

// The same with `input` on standard input.
// The number after `"key": ` in a JSON text (its first); NaN when it is not
// there.
inline double json_number(const std::string& json, const std::string& key) {
    const std::string marker = "\"" + key + "\": ";
    const std::size_t at = json.find(marker);
    if (at == std::string::npos) return NAN;
    return std::strtod(json.c_str() + at + marker.size(), nullptr);
}

inline Run run_with_input(std::vector<std::string> args, const std::string& input) {
    std::istringstream in(input);
    return run(std::move(args), false, &in);
}

}  // namespace cli_test
