// The term comparison table as a worksheet, read back by Gnumeric's converter
// when it is installed.

#include <gtest/gtest.h>

#include "formulas/compterm.h"
#include "writers/wk1_layout.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace {

using testing_support::cell;
using testing_support::number;

TEST(TermTableSheet, CellsLandWhereTheyBelong) {
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    testing_support::TempDir dir("pelverin-terms-sheet");
    const auto wk1 = dir / "TERMS.WK1";
    ASSERT_FALSE(writers::write_wk1(formulas::COMPTERM(100000, 0.10, 216, 1000),
                                    formulas::compterm_headings(10), wk1.string()));
    bool converted = false;
    const auto sheet = testing_support::read_back(wk1, dir / "terms.csv", converted);
    ASSERT_TRUE(converted);

    // Six headings are fewer than eight: the schedule's heading lines, and a
    // rule under each of the six columns only.
    EXPECT_EQ(cell(sheet, 3, 0), "Pmt. #");
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(cell(sheet, 4, k), "-----------") << k;
    EXPECT_EQ(cell(sheet, 4, 6), "");

    const char* years[] = {"   1", "   5", "  10", "  15", "  20", "  25", "  30"};
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(cell(sheet, 5 + k, 0), years[k]);
        EXPECT_EQ(number(sheet, 5 + k, 1), 100000);
        EXPECT_EQ(number(sheet, 5 + k, 4), 216000);
    }
    // 1 year and 30 years, rounded to cents as the report shows them.
    EXPECT_EQ(number(sheet, 5, 2), 5499.06);
    EXPECT_EQ(number(sheet, 5, 3), 105499.06);
    EXPECT_EQ(number(sheet, 5, 5), -110467.17);
    EXPECT_EQ(number(sheet, 11, 2), 215925.77);
    EXPECT_EQ(number(sheet, 11, 3), 315925.77);
    EXPECT_EQ(number(sheet, 11, 5), 99959.53);
    EXPECT_EQ(sheet.size(), 12u);
}

}  // namespace
