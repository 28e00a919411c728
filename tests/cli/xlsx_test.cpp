// The xlsx workbook read back by Gnumeric (and LibreOffice, where it is
// installed): the values it stores are the program's, and its formulas,
// recalculated after an input is changed in the file, give the program's
// table and figures for the new input, however far the payoff moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using cli_test::run;
using cli_test::with_loan;
using testing_support::Sheet;

constexpr const char* kPython = "/usr/bin/python3";

bool have_openpyxl() {
    const std::string command = std::string(kPython) + " -c 'import openpyxl' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The value of a cell in cents, as a number in the sheet or in the program's
// CSV ("1234.50", Gnumeric's "1,234.5", or as a sheet shows it, "$1,234.50").
long long cents(std::string text) {
    std::erase_if(text, [](char c) { return c == ',' || c == '"' || c == '$'; });
    return std::llround(std::strtod(text.c_str(), nullptr) * 100);
}

// The digits of a date, year first ("2024-02-01", "2024/02/01" and
// "02/01/2024" alike).
std::string date_digits(const std::string& text) {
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
std::size_t totals_row(const Sheet& sheet) {
    for (std::size_t i = 0; i < sheet.size(); ++i)
        if (!sheet[i].empty() && sheet[i][0] == "Total") return i;
    return sheet.size();
}

// Cell `col` of every row of `csv` added up, in cents.
long long column_total(const Sheet& csv, std::size_t col) {
    long long total = 0;
    for (const auto& row : csv) total += col < row.size() ? cents(row[col]) : 0;
    return total;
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

    // The program's table as CSV, without its header.
    Sheet program_csv(std::vector<std::string> args) {
        args.insert(args.end(), {"--format", "csv"});
        const auto r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        Sheet rows;
        std::size_t from = r.out.find("\r\n") + 2;
        for (std::size_t at; (at = r.out.find("\r\n", from)) != std::string::npos; from = at + 2)
            rows.push_back(testing_support::csv_fields(r.out.substr(from, at - from)));
        return rows;
    }

    // Sets the cell right of the label `label` to `value` (a number, or a date
    // as YYYY-MM-DD) with openpyxl, which keeps the formulas and drops the
    // values they had.
    fs::path changed(const fs::path& file, const std::string& label, const std::string& value) {
        const fs::path out = dir_ / ("changed-" + file.filename().string());
        const fs::path script = dir_ / "change.py";
        testing_support::write_file(script,
                                    "import sys, datetime, openpyxl\n"
                                    "src, dst, label, value = sys.argv[1:5]\n"
                                    "wb = openpyxl.load_workbook(src)\n"
                                    "ws = wb.active\n"
                                    "hits = [c for row in ws.iter_rows() for c in row\n"
                                    "        if c.value == label]\n"
                                    "assert len(hits) == 1, label\n"
                                    "cell = ws.cell(row=hits[0].row, column=hits[0].column + 1)\n"
                                    "cell.value = (datetime.date.fromisoformat(value)\n"
                                    "              if '-' in value else float(value))\n"
                                    "wb.save(dst)\n");
        const std::string command = std::string(kPython) + " '" + script.string() + "' '" +
                                    file.string() + "' '" + out.string() + "' '" + label + "' '" +
                                    value + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }

    testing_support::TempDir dir_{"pelverin-xlsx"};
};

// Schedule rows of the sheet (from its second row) against the program's CSV
// rows: payment number, date, and the amounts to the cent (five, and in
// whole cents the payment of the row); every row after them blank up to the
// totals, which add up the program's rows.
void expect_schedule(const Sheet& sheet, const Sheet& csv) {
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

// The grid's nine rows, the amount and nine payments, against the program's
// CSV rows, a cell each (amount, rate, payment) row by row.
void expect_grid(const Sheet& sheet, const Sheet& csv) {
    ASSERT_EQ(csv.size(), 81u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(cents(testing_support::cell(sheet, i + 1, 0)), cents(csv[i * 9][0]))
            << "row " << i + 1;
        for (std::size_t c = 1; c < 10; ++c)
            EXPECT_EQ(cents(testing_support::cell(sheet, i + 1, c)), cents(csv[i * 9 + c - 1][2]))
                << "row " << i + 1 << " column " << c;
    }
}

struct Case {
    const char* name;
    std::vector<std::string> args;
};

}  // namespace

TEST_F(XlsxTest, StoredValuesAreTheProgramsSchedules) {
    const std::vector<Case> cases = {
        {"payment", with_loan("payment", {"--first", "02/01/2024", "--schedule"})},
        {"fractional term", with_loan("payment", {"--first", "01/31/2023", "--schedule"},
                                 {"--amount", "25000", "--rate", "6.5", "--term", "48.5"})},
        {"balance", with_loan("balance", {"--paid", "12", "--schedule"})},
        {"payback", {"payback", "--amount", "100000", "--rate", "10", "--payment", "1000",
                     "--schedule"}},
        {"dropin", with_loan("dropin", {"--first", "03/31/2023", "--extra", "100", "--start", "5",
                                   "--periods", "40", "--schedule"},
                        {"--amount", "100000", "--rate", "10", "--term", "360"})},
        {"payment in whole cents",
         with_loan("payment", {"--first", "01/29/2023", "--schedule", "--rounding", "cents"},
              {"--amount", "12345", "--rate", "8.25", "--term", "36"})},
        {"dropin in whole cents",
         with_loan("dropin", {"--extra", "250", "--start", "3", "--periods", "20", "--schedule",
                         "--rounding", "cents"},
              {"--amount", "20000", "--rate", "7.5", "--term", "60"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet csv = program_csv(c.args);
        const Sheet sheet = read(workbook(c.args), false);
        expect_schedule(sheet, csv);
    }
}

TEST_F(XlsxTest, StoredValuesAreTheProgramsGrid) {
    const std::vector<std::string> args = {"compare", "--amount", "20000", "--amount-range",
                                           "10000",   "--rate",   "2",     "--rate-range",
                                           "1",       "--term",   "120.5"};
    const Sheet sheet = read(workbook(args), false);
    expect_grid(sheet, program_csv(args));
    // The rates over the grid as fractions, the three below zero at zero.
    EXPECT_EQ(testing_support::number(sheet, 0, 1), 0);
    EXPECT_DOUBLE_EQ(testing_support::number(sheet, 0, 9), 0.06);
}

TEST_F(XlsxTest, FiguresAreStoredWithTheirValues) {
    const auto args = with_loan("payment", {"--first", "02/01/2024"});
    const Sheet sheet = read(workbook(args), false);
    // The inputs and figures beside the schedule: label, then value.
    auto value_of = [&](const std::string& label) {
        for (const auto& row : sheet)
            for (std::size_t c = 0; c + 1 < row.size(); ++c)
                if (row[c] == label) return row[c + 1];
        return std::string("<none>");
    };
    // The program's one CSV row of inputs and figures.
    const Sheet figures = program_csv(args);
    ASSERT_EQ(figures.size(), 1u);
    ASSERT_EQ(figures[0].size(), 7u);
    EXPECT_EQ(cents(value_of("Loan amount")), cents(figures[0][0]));
    EXPECT_EQ(cents(value_of("Periodic payment")), 73376);
    EXPECT_EQ(cents(value_of("Periodic payment")), cents(figures[0][4]));
    EXPECT_EQ(cents(value_of("Interest paid")), cents(figures[0][5]));
    EXPECT_EQ(cents(value_of("Total amount paid")), cents(figures[0][6]));
}

TEST_F(XlsxTest, RecalculatedAfterAnInputChangesGivesTheProgramsTable) {
    if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    struct Change {
        const char* name;
        std::vector<std::string> written;
        std::string label, value;
        std::vector<std::string> expected;
    };
    std::vector<Change> changes = {
        {"amount of a payment schedule",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"}), "Loan amount", "150000",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"},
              {"--amount", "150000", "--rate", "8", "--term", "360"})},
        // The date rule: January 29 in a year with and without February 29,
        // and the 31st of a month followed by a shorter one.
        {"first date on a January 29",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"},
              {"--amount", "10000", "--rate", "5", "--term", "40"}),
         "First payment date", "2023-01-29",
         with_loan("payment", {"--first", "01/29/2023", "--schedule"},
              {"--amount", "10000", "--rate", "5", "--term", "40"})},
        {"first date on a January 31",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"},
              {"--amount", "10000", "--rate", "5", "--term", "40"}),
         "First payment date", "2023-01-31",
         with_loan("payment", {"--first", "01/31/2023", "--schedule"},
              {"--amount", "10000", "--rate", "5", "--term", "40"})},
        {"first date on a March 31",
         with_loan("payment", {"--first", "02/01/2024", "--schedule"},
              {"--amount", "10000", "--rate", "5", "--term", "40"}),
         "First payment date", "2023-03-31",
         with_loan("payment", {"--first", "03/31/2023", "--schedule"},
              {"--amount", "10000", "--rate", "5", "--term", "40"})},
        {"rate of a balance schedule", with_loan("balance", {"--paid", "12", "--schedule"}),
         "Interest rate", "0.0925",
         with_loan("balance", {"--paid", "12", "--schedule"},
              {"--amount", "100000", "--rate", "9.25", "--term", "360"})},
        {"drop-in amount",
         with_loan("dropin", {"--first", "02/01/2024", "--extra", "100", "--schedule"},
              {"--amount", "100000", "--rate", "10", "--term", "360"}),
         "Extra to principal", "150",
         // 150 a month pays the loan back sooner: the program's rows are the
         // sheet's first ones.
         with_loan("dropin", {"--first", "02/01/2024", "--extra", "150", "--schedule"},
              {"--amount", "100000", "--rate", "10", "--term", "360"})},
    };
    // In whole cents: every row's interest, payment and end balance rounded as
    // the program rounds them, the last row paying the loan off.
    const std::vector<std::string> cents = {"--schedule", "--rounding", "cents"};
    const auto in_cents = [&](std::string command, std::vector<std::string> more,
                              std::vector<std::string> loan) {
        more.insert(more.end(), cents.begin(), cents.end());
        return with_loan(std::move(command), more, loan);
    };
    changes.push_back({"amount of a schedule in whole cents",
                       in_cents("payment", {"--first", "01/29/2023"},
                                {"--amount", "10000", "--rate", "8.25", "--term", "36"}),
                       "Loan amount", "12345",
                       in_cents("payment", {"--first", "01/29/2023"},
                                {"--amount", "12345", "--rate", "8.25", "--term", "36"})});
    // 1000 at 6.03 %: the first interest is 502.5 cents, half a cent rounded up.
    changes.push_back({"half a cent of interest",
                       in_cents("payment", {"--first", "02/01/2024"},
                                {"--amount", "2000", "--rate", "6.03", "--term", "12"}),
                       "Loan amount", "1000",
                       in_cents("payment", {"--first", "02/01/2024"},
                                {"--amount", "1000", "--rate", "6.03", "--term", "12"})});
    changes.push_back({"drop-in amount in whole cents",
                       in_cents("dropin", {"--extra", "250", "--start", "3"},
                                {"--amount", "20000", "--rate", "7.5", "--term", "60"}),
                       "Extra to principal", "400",
                       in_cents("dropin", {"--extra", "400", "--start", "3"},
                                {"--amount", "20000", "--rate", "7.5", "--term", "60"})});
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const Sheet sheet = read(changed(workbook(c.written), c.label, c.value), true);
        expect_schedule(sheet, program_csv(c.expected));
    }

    const std::vector<std::string> grid = {"compare", "--amount", "50000", "--amount-range",
                                           "10000",   "--rate",   "10",    "--rate-range",
                                           "0.25",    "--term",   "360"};
    std::vector<std::string> wider = grid;
    wider[4] = "30000";
    SCOPED_TRACE("amount range of a grid");
    expect_grid(read(changed(workbook(grid, "grid.xlsx"), "Amount range (+/-)", "30000"), true),
                program_csv(wider));
}
