#pragma once

// What the workbook tests share: a workbook written by the program, its
// inputs changed in the file, read back recalculated by Gnumeric (and
// LibreOffice, where it is installed), and its rows and figures checked
// against the program's own run for the new inputs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/run.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace xlsx_sheet {

namespace fs = std::filesystem;

using cli_test::run;
using cli_test::with_loan;
using ::testing::HasSubstr;
using testing_support::Sheet;

constexpr const char* kPython = "/usr/bin/python3";

inline bool have_openpyxl() {
    const std::string command = std::string(kPython) + " -c 'import openpyxl' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The value of a cell in cents, as a number in the sheet or in the program's
// CSV ("1234.50", Gnumeric's "1,234.5", or as a sheet shows it, "$1,234.50").
inline long long cents(std::string text) {
    std::erase_if(text, [](char c) { return c == ',' || c == '"' || c == '$'; });
    return std::llround(std::strtod(text.c_str(), nullptr) * 100);
}

// The digits of a date, year first ("2024-02-01", "2024/02/01" and
// "02/01/2024" alike).
inline std::string date_digits(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            parts.back() += c;
        } else if (!parts.back().empty()) {
            parts.emplace_back();
        }
    }
    if (parts.size() == 3 && parts[2].size() == 4) return parts[2] + parts[0] + parts[1];
    std::string digits;
    for (const auto& p : parts) digits += p;
    return digits;
}

// The first row (from 0) whose first cell is "Total": the schedule's totals.
inline std::size_t totals_row(const Sheet& sheet) {
    for (std::size_t i = 0; i < sheet.size(); ++i)
        if (!sheet[i].empty() && sheet[i][0] == "Total") return i;
    return sheet.size();
}

// The value right of the label `label` in the sheet.
inline std::string value_of(const Sheet& sheet, const std::string& label) {
    for (const auto& row : sheet)
        for (std::size_t c = 0; c + 1 < row.size(); ++c)
            if (row[c] == label) return row[c + 1];
    return "<none>";
}

// Cell `col` of every row of `csv` added up, in cents.
inline long long column_total(const Sheet& csv, std::size_t col) {
    long long total = 0;
    for (const auto& row : csv) total += col < row.size() ? cents(row[col]) : 0;
    return total;
}

using Changes = std::vector<std::pair<std::string, std::string>>;

// A workbook written for one loan, its inputs changed in the file, and the
// loan the program is asked for with the changed inputs.
struct Move {
    std::string name;
    std::vector<std::string> written;
    Changes changes;
    std::vector<std::string> expected;
    // Labels of the sheet's figures and the program's CSV keys for them.
    std::vector<std::pair<std::string, std::string>> figures;
};

// The labels of a drop-in plan's figures and the program's CSV keys for
// them.
inline const std::vector<std::pair<std::string, std::string>> kDropinFigures = {
    {"Scheduled payment", "payment"},
    {"Total payments without", "total_paid_without"},
    {"Total interest without", "interest_without"},
    {"Paid back without in", "periods_without"},
    {"Total payments with", "total_paid_with"},
    {"Total interest with", "interest_with"},
    {"Paid back with in", "periods_with"},
    {"Paid back earlier by", "periods_saved"},
    {"Interest saved", "interest_saved"},
    {"Prepayments applied", "prepayments"},
    {"Total prepaid", "prepaid"}};

// The sheet's columns of each row's annual rate and extra payment, beside
// the payment.
constexpr std::size_t kRateColumn = 8;
constexpr std::size_t kExtraColumn = 9;

// A rate as a sheet shows it ("6.00%", or the fraction 0.06) or as the
// program's CSV writes it (percent), in hundredths of a percent.
inline long long basis_points(std::string text, bool percent) {
    if (!text.empty() && text.back() == '%') {
        text.pop_back();
        percent = true;
    }
    return std::llround(std::strtod(text.c_str(), nullptr) * (percent ? 100 : 10000));
}

inline void expect_schedule(const Sheet& sheet, const Sheet& csv);

// The grid's nine rows, the amount and nine payments, against the program's
// CSV rows, a cell each (amount, rate, payment) row by row.
inline void expect_grid(const Sheet& sheet, const Sheet& csv) {
    ASSERT_EQ(csv.size(), 81u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(cents(testing_support::cell(sheet, i + 1, 0)), cents(csv[i * 9][0]))
            << "row " << i + 1;
        for (std::size_t c = 1; c < 10; ++c)
            EXPECT_EQ(cents(testing_support::cell(sheet, i + 1, c)), cents(csv[i * 9 + c - 1][2]))
                << "row " << i + 1 << " column " << c;
    }
}

class XlsxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::have_ssconvert())
            GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    }

    // Writes the workbook of `args` and returns its path.
    fs::path workbook(std::vector<std::string> args, const std::string& name = "loan.xlsx") {
        const fs::path file = dir_ / name;
        args.insert(args.end(), {"--format", "xlsx", "-o", file.string()});
        const auto r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return file;
    }

    Sheet read(const fs::path& file, bool recalc) {
        bool ok = false;
        Sheet sheet = testing_support::read_back(file, dir_ / "sheet.csv", ok, recalc);
        EXPECT_TRUE(ok);
        return sheet;
    }

    // The program's table as CSV, without its header and the loan's columns;
    // a schedule's rows without the rate and the extra that end them (each
    // row's in `rates` and `extras`, when given).
    Sheet program_csv(std::vector<std::string> args, std::vector<std::string>* extras = nullptr,
                      std::vector<std::string>* rates = nullptr) {
        args.insert(args.end(), {"--format", "csv"});
        const auto r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string table = cli_test::table_of(r.out);
        const bool schedule = table.substr(0, table.find("\r\n")).ends_with(",rate,extra");
        Sheet rows;
        std::size_t from = table.find("\r\n") + 2;
        for (std::size_t at; (at = table.find("\r\n", from)) != std::string::npos; from = at + 2) {
            rows.push_back(testing_support::csv_fields(table.substr(from, at - from)));
            if (!schedule || rows.back().size() < 2) continue;
            if (extras) extras->push_back(rows.back().back());
            if (rates) rates->push_back(rows.back()[rows.back().size() - 2]);
            rows.back().resize(rows.back().size() - 2);
        }
        return rows;
    }

    // Sets the cell right of each label to its value (a number, or a date as
    // YYYY-MM-DD) with openpyxl, which keeps the formulas and drops the
    // values they had; several workbooks in one run of it.
    std::vector<fs::path> changed(const std::vector<std::pair<fs::path, Changes>>& books) {
        const fs::path script = dir_ / "change.py";
        testing_support::write_file(
            script,
            "import sys, datetime, openpyxl\n"
            "args = sys.argv[1:]\n"
            "while args:\n"
            "    src, dst, n = args[0], args[1], int(args[2])\n"
            "    changes, args = args[3:3 + 2 * n], args[3 + 2 * n:]\n"
            "    wb = openpyxl.load_workbook(src)\n"
            "    ws = wb.active\n"
            "    for label, value in zip(changes[0::2], changes[1::2]):\n"
            "        hits = [c for row in ws.iter_rows() for c in row\n"
            "                if c.value == label]\n"
            "        assert len(hits) == 1, label\n"
            "        cell = ws.cell(row=hits[0].row, column=hits[0].column + 1)\n"
            "        cell.value = (datetime.date.fromisoformat(value)\n"
            "                      if '-' in value else float(value))\n"
            "    wb.save(dst)\n");
        std::string command = std::string(kPython) + " '" + script.string() + "'";
        std::vector<fs::path> out;
        for (const auto& [file, changes] : books) {
            out.push_back(dir_ / ("changed-" + file.filename().string()));
            command += " '" + file.string() + "' '" + out.back().string() + "' " +
                       std::to_string(changes.size());
            for (const auto& [label, value] : changes)
                command += " '" + label + "' '" + value + "'";
        }
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }
    fs::path changed(const fs::path& file, const Changes& changes) {
        return changed(std::vector<std::pair<fs::path, Changes>>{{file, changes}})[0];
    }
    fs::path changed(const fs::path& file, const std::string& label, const std::string& value) {
        return changed(file, {{label, value}});
    }

    // The program's inputs and figures as CSV: key and value.
    std::map<std::string, std::string> program_figures(std::vector<std::string> args) {
        std::erase(args, "--schedule");
        args.insert(args.end(), {"--format", "csv"});
        const auto r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const Sheet rows = testing_support::csv_sheet(r.out);
        std::map<std::string, std::string> figures;
        if (rows.size() < 2) return figures;
        for (std::size_t c = 0; c < rows[0].size() && c < rows[1].size(); ++c)
            figures[rows[0][c]] = rows[1][c];
        return figures;
    }

    // Each move's workbook, changed, then all of them read back in Gnumeric
    // and LibreOffice: every row, the blank ones after the payoff, the
    // totals and the figures are the program's for the new inputs.
    void expect_moves(const std::vector<Move>& moves) {
        std::vector<std::pair<fs::path, Changes>> written;
        for (std::size_t k = 0; k < moves.size(); ++k)
            written.push_back({workbook(moves[k].written, "loan" + std::to_string(k) + ".xlsx"),
                               moves[k].changes});
        const std::vector<fs::path> books = changed(written);
        std::vector<std::vector<std::pair<std::string, Sheet>>> read_back(moves.size());
        for (std::size_t k = 0; k < moves.size(); ++k)
            read_back[k].push_back({"Gnumeric", read(books[k], true)});
        if (testing_support::have_libreoffice()) {
            bool ok = false;
            const auto sheets = testing_support::read_back_libreoffice(books, dir_.path(), ok);
            EXPECT_TRUE(ok);
            for (std::size_t k = 0; k < moves.size() && k < sheets.size(); ++k)
                read_back[k].push_back({"LibreOffice", sheets[k]});
        }
        for (std::size_t k = 0; k < moves.size(); ++k) {
            const Move& m = moves[k];
            SCOPED_TRACE(m.name);
            std::vector<std::string> extras, rates;
            const Sheet csv = program_csv(m.expected, &extras, &rates);
            const auto figures = program_figures(m.expected);
            for (const auto& [reader, sheet] : read_back[k]) {
                SCOPED_TRACE(reader);
                expect_schedule(sheet, csv);
                for (std::size_t i = 0; i < extras.size(); ++i)
                    EXPECT_EQ(cents(testing_support::cell(sheet, i + 1, kExtraColumn)),
                              cents(extras[i]))
                        << "extra of row " << i + 1;
                // The rates as shown, to a hundredth of a percent.
                for (std::size_t i = 0; i < rates.size(); ++i)
                    EXPECT_LE(std::llabs(basis_points(testing_support::cell(sheet, i + 1, kRateColumn),
                                                      false) -
                                         basis_points(rates[i], true)),
                              1)
                        << "rate of row " << i + 1;
                for (const auto& [label, key] : m.figures) {
                    ASSERT_TRUE(figures.count(key)) << key;
                    EXPECT_EQ(cents(value_of(sheet, label)), cents(figures.at(key))) << label;
                }
            }
        }
    }

    testing_support::TempDir dir_{"pelverin-xlsx"};
};

// Schedule rows of the sheet (from its second row) against the program's CSV
// rows: payment number, date, and the amounts to the cent (five, and in
// whole cents the payment of the row); every row after them blank up to the
// totals, which add up the program's rows.
inline void expect_schedule(const Sheet& sheet, const Sheet& csv) {
    ASSERT_GT(csv.size(), 0u);
    ASSERT_GT(sheet.size(), csv.size());
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const auto& want = csv[i];
        const auto& got = sheet[i + 1];
        ASSERT_GE(want.size(), 7u) << "row " << i + 1;
        ASSERT_GE(got.size(), want.size()) << "row " << i + 1;
        EXPECT_EQ(cents(got[0]), cents(want[0])) << "row " << i + 1;
        EXPECT_EQ(date_digits(got[1]), date_digits(want[1])) << "row " << i + 1;
        for (std::size_t c = 2; c < want.size(); ++c)
            EXPECT_EQ(cents(got[c]), cents(want[c])) << "row " << i + 1 << " column " << c;
    }
    const std::size_t totals = totals_row(sheet);
    ASSERT_LT(totals, sheet.size());
    ASSERT_GE(totals, csv.size() + 1);
    for (std::size_t i = csv.size() + 1; i < totals; ++i)
        for (std::size_t c = 0; c < csv[0].size(); ++c)
            EXPECT_EQ(testing_support::cell(sheet, i, c), "") << "row " << i << " column " << c;
    // The program's rows show rounded amounts: unrounded, their totals may
    // differ by half a cent a row.
    const bool whole_cents = csv[0].size() > 7;
    const auto slack = static_cast<long long>(whole_cents ? 0 : (csv.size() + 1) / 2);
    for (std::size_t c : {3, 4})
        EXPECT_LE(std::llabs(cents(testing_support::cell(sheet, totals, c)) - column_total(csv, c)),
                  slack)
            << "total of column " << c;
    if (whole_cents) {
        EXPECT_EQ(cents(testing_support::cell(sheet, totals, 7)), column_total(csv, 7))
            << "total paid";
    }
}

// A rate in percent ("7.123456") as the fraction its cell holds, every
// decimal kept.
inline std::string fraction(const std::string& percent) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", std::stod(percent) / 100);
    return buf;
}

}  // namespace xlsx_sheet
