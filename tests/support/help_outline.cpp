/*
 * Walks a help topic from top to bottom and returns a failure at the first part that is missing or
 * misplaced. Each search starts after or at the part found before it, so the parts must come in
 * order as well as be present.
 */
#include "support/help_outline.h"

#include <algorithm>
#include <string>

#include "values/number_format.h"

namespace testing_support {

::testing::AssertionResult has_shared_outline(std::span<const std::string_view> lines) {
    using ::testing::AssertionFailure;
    if (lines.empty()) return AssertionFailure() << "the topic has no lines";
    for (std::string_view line : lines) {
        if (line.empty()) return AssertionFailure() << "an empty line ends the topic early";
        if (line.size() > 71) return AssertionFailure() << "a line wider than 71: " << line;
    }
    const auto indent = [&](std::size_t i) { return lines[i].find_first_not_of(' '); };
    const auto find = [&](auto&& is, std::size_t from) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (is(values::trim(lines[i]))) return i;
        // The line count stands for "not found", so the bounds checks below catch a missing part
        // and a topic cut short alike.
        return lines.size();
    };
    // The title, standing in the middle of the window.
    const std::string title = values::trim(lines[0]);
    if (title.empty()) return AssertionFailure() << "no title on the first line";
    // A title of 20 characters indented by 25 leaves 71 - 25 - 20 = 26 on the right, a difference
    // of 1, which passes. The subtraction cannot go below zero, as wider lines were refused above.
    const std::size_t left = indent(0), right = 71 - left - title.size();
    if (std::max(left, right) - std::min(left, right) > 2)
        return AssertionFailure() << "the title \"" << title << "\" is not centred";
    // The special keys.
    const std::size_t keys = find(
        [](const std::string& l) {
            return l.starts_with("Special Keys Used on the ") && l.ends_with(" Screen");
        },
        1);
    if (keys + 3 >= lines.size())
        return AssertionFailure() << "no \"Special Keys Used on the ... Screen\" heading";
    // The rule must start in the first column and be as long as the trimmed heading: "Special Keys
    // Used on the Loan Screen" needs exactly 36 dashes.
    if (lines[keys + 1] != std::string(values::trim(lines[keys]).size(), '-'))
        return AssertionFailure() << "the special-keys heading is not ruled out under it";
    if (lines[keys + 2] != "ESC - Terminate Current Action and Return" ||
        lines[keys + 3] != "F1 - Display This Help Screen")
        return AssertionFailure() << "no ESC and F1 lines under the special-keys heading";
    // The data-entry banner and its instructions.
    const std::size_t banner = find(
        [](const std::string& l) {
            return l.find(" Data Entry ") != std::string::npos && l.starts_with("---");
        },
        keys + 4);
    if (banner + 3 >= lines.size()) return AssertionFailure() << "no Data Entry banner";
    if (lines[banner + 1] != "Enter the following parameters on the Data Entry Screen,")
        return AssertionFailure() << "no data-entry instructions under the banner";
    // The way back, then blank lines alone.
    const std::size_t back = find(
        [](const std::string& l) { return l == "Press ESC To Return to Data Entry"; }, banner);
    if (back == lines.size())
        return AssertionFailure() << "no \"Press ESC To Return to Data Entry\" line";
    // Blank lines here hold spaces, since an empty line was already refused at the start.
    for (std::size_t i = back + 1; i < lines.size(); ++i)
        if (!values::trim(lines[i]).empty())
            return AssertionFailure() << "text after the way back: " << lines[i];
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
