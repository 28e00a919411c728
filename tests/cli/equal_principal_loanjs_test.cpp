// Equal-principal schedules in whole cents against the npm package loanjs's
// "diminishing" loans, when node and npm are installed: loanjs is installed
// from tests/node into the build tree on first use, and each of its rows
// (principal, interest, balance left) is the program's row. Where a row's
// interest is exactly half a cent, the program rounds it up, as its
// definition says, and loanjs's floating point may fall on either side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cli_test::lines_of;
using cli_test::run;

struct Loan {
    long amount;       // whole units
    int term;          // monthly payments
    const char* rate;  // percent, two decimals
};

// Whole cents of a decimal text ("1234.5" or "0.1" included).
long long cents_of(const std::string& text) {
    return std::llround(std::stod(text) * 100);
}

// The folder loanjs is installed in, installing it there first when it is
// missing; empty when npm failed.
fs::path loanjs_modules() {
    const fs::path dir = fs::path(PELVERIN_BUILD_DIR) / "tests" / "node";
    const fs::path modules = dir / "node_modules";
    if (fs::exists(modules / "loanjs" / "package.json")) return modules;
    fs::create_directories(dir);
    const fs::path source = fs::path(PELVERIN_SOURCE_DIR) / "tests" / "node";
    for (const char* file : {"package.json", "package-lock.json"})
        fs::copy_file(source / file, dir / file, fs::copy_options::overwrite_existing);
    const std::string npm =
        "npm ci --prefix '" + dir.string() + "' --no-audit --no-fund --silent >/dev/null 2>&1";
    if (std::system(npm.c_str()) != 0) return {};
    return modules;
}

// loanjs's rows of `loan`, each its three fields.
std::vector<std::vector<std::string>> loanjs_rows(const fs::path& modules, const Loan& loan) {
    const std::string command = "NODE_PATH='" + modules.string() + "' node '" +
                                std::string(PELVERIN_SOURCE_DIR) +
                                "/tests/node/loanjs_schedule.js' " + std::to_string(loan.amount) +
                                " " + std::to_string(loan.term) + " " + loan.rate;
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        if (::pclose(p) != 0) return {};
    }
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(out)) rows.push_back(testing_support::csv_fields(line));
    return rows;
}

TEST(EqualPrincipalLoanjs, CentsRowsAreLoanjsRows) {
    if (!testing_support::on_path("node") || !testing_support::on_path("npm"))
        GTEST_SKIP() << "node and npm are not installed";
    const fs::path modules = loanjs_modules();
    ASSERT_FALSE(modules.empty()) << "npm could not install loanjs from tests/node";
    const Loan loans[] = {{1000, 3, "7.35"},     {100001, 7, "13.50"}, {12345, 360, "6.38"},
                          {250000, 240, "4.99"}, {7, 12, "24.99"},     {999999, 1, "9.99"}};
    for (const Loan& loan : loans) {
        const std::string what = std::to_string(loan.amount) + " over " +
                                 std::to_string(loan.term) + " at " + loan.rate + " %";
        const auto js = loanjs_rows(modules, loan);
        ASSERT_EQ(js.size(), static_cast<std::size_t>(loan.term)) << what << ": loanjs failed";
        const auto r = run({"payment", "--amount", std::to_string(loan.amount), "--rate",
                            loan.rate, "--term", std::to_string(loan.term), "--method",
                            "equal-principal", "--rounding", "cents", "--schedule", "--format",
                            "csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = testing_support::csv_sheet(cli_test::table_of(r.out));
        ASSERT_EQ(rows.size(), js.size() + 1) << what;
        const long long rate = cents_of(loan.rate);  // hundredths of a percent
        long long left = loan.amount * 100LL, principal = 0;
        for (std::size_t k = 0; k < js.size(); ++k) {
            const auto& row = rows[k + 1];  // payment, date, balance, principal, interest, ...
            const std::string at = what + ", row " + std::to_string(k + 1);
            ASSERT_EQ(cents_of(row[2]), left) << at;
            // The interest from the definition: balance x rate / 1200, half up.
            const long long num = left * rate, den = 120000;
            const long long interest = num / den + (2 * (num % den) >= den ? 1 : 0);
            ASSERT_EQ(cents_of(row[4]), interest) << at;
            if (2 * (num % den) == den)
                EXPECT_LE(std::llabs(cents_of(js[k][1]) - interest), 1) << at;
            else
                EXPECT_EQ(cents_of(js[k][1]), interest) << at << " (loanjs)";
            // The principal: loanjs's rounded share, the last row what is left
            // (where loanjs's balance goes to 0).
            const bool last = k + 1 == js.size();
            EXPECT_EQ(cents_of(row[3]), last ? left : cents_of(js[k][0])) << at;
            EXPECT_EQ(cents_of(row[6]), cents_of(js[k][2])) << at;
            principal += cents_of(row[3]);
            left -= cents_of(row[3]);
        }
        EXPECT_EQ(principal, loan.amount * 100LL) << what;
    }
}

}  // namespace
