#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen/screen.h"

namespace testing_support {

// A whole screen as text: its 25 rows as they show (UTF-8), then the same rows
// with a letter for each cell's attribute, the letters' attributes, and the
// cursor. Checked-in dumps of this form stand in tests/screens/.
std::string screen_dump(const screen::Screen& s);

// Whether the screen is the one of tests/screens/<name>.screen; the message
// names the rows that differ. With PELVERIN_WRITE_SCREENS=1 in the environment
// the dump is written there instead (and the check fails, to be looked at and
// run again).
::testing::AssertionResult matches_screen(const screen::Screen& s, std::string_view name);

}  // namespace testing_support
