/*
 * Checks that the spreadsheet library is found by its file name, with null for a failed lookup.
 */
#include "writers/xlsx_library.h"

#include <gtest/gtest.h>

namespace {

TEST(XlsxLibrary, IsOpenedByNameAndAMissingOrWrongOneGivesNothing) {
    EXPECT_NE(writers::xlsx::open(writers::xlsx::kLibrary), nullptr);
    // Equal addresses: both calls must give one object.
    EXPECT_EQ(&writers::xlsx::library(), writers::xlsx::open(writers::xlsx::kLibrary));
    EXPECT_EQ(writers::xlsx::open("libpelverin-no-such-xlsxwriter.so.4"), nullptr);
    EXPECT_EQ(writers::xlsx::open("libm.so.6"), nullptr);  // there, but not libxlsxwriter
}

}  // namespace
