#pragma once

// Reads worksheet files back through Gnumeric's converter, when it is
// installed: the file as CSV, split into rows of cell texts.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

using Sheet = std::vector<std::vector<std::string>>;

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    const std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

inline bool have_ssconvert() {
    return on_path("ssconvert");
}

// One CSV line into its fields (quotes as Gnumeric writes them).
inline std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Converts `wk1` (or any sheet Gnumeric reads) to the CSV file `csv` and reads
// its cells; `ok` is false when the converter failed. With `recalc` every
// formula is calculated afresh first.
inline Sheet read_back(const std::filesystem::path& wk1, const std::filesystem::path& csv,
                       bool& ok, bool recalc = false) {
    const std::string command = std::string("ssconvert ") + (recalc ? "--recalc " : "") +
                                "--export-type=Gnumeric_stf:stf_csv '" + wk1.string() + "' '" +
                                csv.string() + "' >/dev/null 2>&1";
    ok = std::system(command.c_str()) == 0;
    Sheet sheet;
    const std::string text = read_file(csv);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        sheet.push_back(csv_fields(line));
        start = end + 1;
    }
    return sheet;
}

// The text of a cell, "<none>" outside the sheet.
inline std::string cell(const Sheet& sheet, std::size_t row, std::size_t col) {
    if (row >= sheet.size() || col >= sheet[row].size()) return "<none>";
    return sheet[row][col];
}

inline double number(const Sheet& sheet, std::size_t row, std::size_t col) {
    return std::strtod(cell(sheet, row, col).c_str(), nullptr);
}

}  // namespace testing_support
