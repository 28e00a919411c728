#pragma once

#include <span>
#include <string_view>

// Every text of the help system, kept here as data: the scrolling text topics of
// the calculator screens and the fixed lines of the main-menu help screen.
namespace shell {

// The scrolling text topics of the calculator screens. Each line is at most as
// wide as the help window (71 columns); blank lines are a few blanks, never
// empty, since the scrolling list ends at the first empty line.
std::span<const std::string_view> payment_help();
std::span<const std::string_view> balance_help();
std::span<const std::string_view> payback_help();
std::span<const std::string_view> comparison_help();
std::span<const std::string_view> drop_in_help();

// The main-menu help screen: its title, subtitle, closing prompt, and the key
// assignments of rows 11 to 19 (code-page-437 text).
constexpr std::string_view kMainHelpTitle = "Main Menu Help Screen";
constexpr std::string_view kMainHelpSubtitle = "Keyboard assignments and functions";
constexpr std::string_view kMainHelpPrompt = "Press any key to continue . . . ";
std::span<const std::string_view> main_menu_help_lines();

// The note on the top border of a text topic, and the box for every screen
// without help.
constexpr std::string_view kNavigateNote = " PgUp & PgDn to Navigate ";
constexpr std::string_view kNoHelp = "No Help Available on this screen !";

}  // namespace shell
