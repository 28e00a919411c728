#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string_view>

namespace testing_support {

// Whether a calculator's help topic has the outline every topic shares: its
// title centred in the window on the first line, a "Special Keys Used on the
// ... Screen" heading ruled out under it and followed by the ESC and F1 lines,
// the Data Entry banner with its instructions, and "Press ESC To Return to
// Data Entry" with only blank lines after it; every line at most 71 columns
// and none empty. The failure names what is missing.
::testing::AssertionResult has_shared_outline(std::span<const std::string_view> lines);

}  // namespace testing_support
