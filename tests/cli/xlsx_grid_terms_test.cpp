// The comparison grid's workbook at other frequencies and compounding: its
// stored payments are the program's, and after its payments a year, its
// compounding or its rate is changed in the file, Gnumeric's recalculated
// grid is the program's for the new inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/xlsx_moves.h"

namespace {

using namespace xlsx_sheet;

std::vector<std::string> grid(std::vector<std::string> terms) {
    std::vector<std::string> args = {"compare",      "--amount", "100000", "--amount-range",
                                     "5000",         "--rate",   "6",      "--rate-range",
                                     "0.5",          "--term",   "260"};
    args.insert(args.end(), terms.begin(), terms.end());
    return args;
}

}  // namespace

TEST_F(XlsxTest, GridFollowsItsFrequencyAndCompounding) {
    const auto semiannual = grid({"--per-year", "26", "--compounding", "semiannual"});
    const auto weekly = grid({"--per-year", "52"});
    {
        SCOPED_TRACE("stored");
        expect_grid(read(workbook(semiannual, "semiannual.xlsx"), false), program_csv(semiannual));
        expect_grid(read(workbook(weekly, "weekly.xlsx"), false), program_csv(weekly));
    }
    struct Change {
        const char* name;
        std::vector<std::string> written;
        const char* label;
        const char* value;
        std::vector<std::string> expected;
    };
    const std::vector<Change> changes = {
        {"payments a year", semiannual, "Payments a year", "52",
         grid({"--per-year", "52", "--compounding", "semiannual"})},
        {"compounding", semiannual, "Compounding periods a year", "12",
         grid({"--per-year", "26", "--compounding", "monthly"})},
        {"rate", weekly, "Interest rate", "0.075",
         {"compare", "--amount", "100000", "--amount-range", "5000", "--rate", "7.5",
          "--rate-range", "0.5", "--term", "260", "--per-year", "52"}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        expect_grid(read(changed(workbook(c.written, std::string(c.name) + ".xlsx"), c.label,
                                 c.value),
                         true),
                    program_csv(c.expected));
    }
}
