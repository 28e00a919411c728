/*
 * Checks that xlsx::open finds the library by name, agrees with library(), and gives null for a
 * missing or unsuitable one.
 */
#include "writers/xlsx_library.h"

#include <gtest/gtest.h>

namespace {

TEST(XlsxLibrary, IsOpenedByNameAndAMissingOrWrongOneGivesNothing) {
    EXPECT_NE(output::xlsx::open(output::xlsx::kLibrary), nullptr);
    EXPECT_EQ(&output::xlsx::library(), output::xlsx::open(output::xlsx::kLibrary));
    EXPECT_EQ(output::xlsx::open("libpelverin-no-such-xlsxwriter.so.4"), nullptr);
    EXPECT_EQ(output::xlsx::open("libm.so.6"), nullptr);  // there, but not libxlsxwriter
}

}  // namespace
