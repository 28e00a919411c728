#pragma once

// Reads worksheet files back through Gnumeric's converter, or LibreOffice
// headless, when they are installed: the file as CSV, split into rows of cell
// texts.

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

// The rows of a CSV text, split into their fields.
inline Sheet csv_sheet(const std::string& text) {
    Sheet sheet;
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

// Converts `wk1` (or any sheet Gnumeric reads) to the CSV file `csv` and reads
// its cells; `ok` is false when the converter failed. With `recalc` every
// formula is calculated afresh first.
inline Sheet read_back(const std::filesystem::path& wk1, const std::filesystem::path& csv, bool& ok,
                       bool recalc = false) {
    const std::string command = std::string("ssconvert ") + (recalc ? "--recalc " : "") +
                                "--export-type=Gnumeric_stf:stf_csv '" + wk1.string() + "' '" +
                                csv.string() + "' >/dev/null 2>&1";
    ok = std::system(command.c_str()) == 0;
    return csv_sheet(read_file(csv));
}

inline bool have_libreoffice() {
    return on_path("soffice");
}

// Converts the `books` to CSV in the folder `dir` with LibreOffice headless
// (one run for them all, which starts slowly), every formula calculated
// afresh, and reads their cells; `ok` is false when a conversion failed. Its
// profile is made in `dir`, so that runs at once keep apart.
inline std::vector<Sheet> read_back_libreoffice(const std::vector<std::filesystem::path>& books,
                                                const std::filesystem::path& dir, bool& ok) {
    const std::filesystem::path profile = dir / "libreoffice-profile";
    const std::filesystem::path settings = profile / "user" / "registrymodifications.xcu";
    if (!std::filesystem::exists(settings)) {
        std::filesystem::create_directories(settings.parent_path());
        // Recalculate every workbook on loading, whoever saved it.
        write_file(settings,
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                   "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                   "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                   "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop>"
                   "</item>\n</oor:items>\n");
    }
    const std::filesystem::path out = dir / "libreoffice-csv";
    std::filesystem::create_directories(out);
    std::string command = "soffice -env:UserInstallation=file://" + profile.string() +
                          " --headless --convert-to csv --outdir '" + out.string() + "'";
    for (const auto& book : books) command += " '" + book.string() + "'";
    ok = std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    std::vector<Sheet> sheets;
    for (const auto& book : books) {
        const std::filesystem::path csv = out / (book.stem().string() + ".csv");
        ok = ok && std::filesystem::exists(csv);
        sheets.push_back(csv_sheet(read_file(csv)));
    }
    return sheets;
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
