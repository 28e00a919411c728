#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// The paragraphs a calculator's help topic is put together from, beside its
// own: every topic has the entry keys and the way back, and a loan form's
// topic the loan fields'.
namespace shell::help {

// The paragraphs are tables of plain pointers, half the size of a table of
// views, since each is a page the loader writes at every start.
using Lines = std::span<const char* const>;

// clang-format off
// Paragraphs that stand in more than one topic, written once so that a change
// to a shared field or menu is made in one place.

// The keys of every calculator screen and the opening of its data entry part.
inline constexpr const char* const kEntryKeys[] = {
    "ESC - Terminate Current Action and Return",
    "F1 - Display This Help Screen",
    "  ",
    "----------------------------- Data Entry -----------------------------",
    "Enter the following parameters on the Data Entry Screen,",
    "use the ENTER key or the Up and Down arrow keys to move",
    "from field to field on screen.",
    "  ",
};
// The fields of the loan entry form, in the order the forms ask for them.
inline constexpr const char* const kAmountEntry[] = {
    "   Loan Amount - From $1 to a maximum of $99,999,999",
    "        Whole dollars, without cents.",
    "  ",
};
inline constexpr const char* const kRateEntry[] = {
    "   Interest Rate - From 0.5% to a maximum of 99.5 %",
    "        The annual rate in percent, with two decimals: any rate",
    "        above 0 and below 99.6 is taken (0.01 to 99.59).",
    "  ",
};
inline constexpr const char* const kTermEntry[] = {
    "   Term of Loan - From 1 to a maximum of 900.00 Periods",
    "        Beyond 600 Periods the calculations become",
    "        insignificant since the precision of the PC",
    "        program will skew the results.",
    "        A term may end in a part of a period (12.50); any term",
    "        above 0 and below 901 is taken (0.01 to 900.99).",
    "  ",
};
// The result menu of the payment and balance screens.
inline constexpr const char* const kLoanResultMenu[] = {
    "With the results on screen, the menu under them offers to view the",
    "amortization table, to print it or write it to a report file or a",
    "worksheet file, to print a one-page summary or write it to a file",
    "(Screen Print), to change the data and calculate again (Re-Calc) or",
    "to go back to the Main Menu, as ESC does. Viewing and printing the",
    "table are offered only when the table was calculated.",
    "  ",
};
// The checks of the payment and balance forms, up to what N gives.
inline constexpr const char* const kAskAmortization[] = {
    "An amount, rate or term of zero or less is refused with a message,",
    "and the cursor goes back to that field. When the data is accepted",
    "you are asked to Calculate Amortization Table: answer Y (proposed)",
    "to have the schedule of every payment built as well, or N for the",
};
inline constexpr const char* const kNextScreen[] = {
    "The next screen will contain the results of the calculation . . .",
    "  ",
};
// The last line of every text topic, before its blank padding.
inline constexpr const char* const kBackToEntry[] = {
    "                   Press ESC To Return to Data Entry",
};
inline constexpr const char* const kBlanks[] = {"  ", "  ", "  ", "  ", "  ", "  ", "  ", "  "};

// clang-format on

// `n` blank lines (at most 8), to pad a topic's last window.
Lines blanks(std::size_t n);

// The lines of the paragraphs, in order: a topic is `static const` lines of
// this, handed out as a span.
std::vector<std::string_view> join(std::initializer_list<Lines> parts);

}  // namespace shell::help
