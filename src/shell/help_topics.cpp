/*
 * Assembles the help texts from paragraph tables: wording that belongs to one topic is stored
 * here, shared wording comes from the paragraphs header, and each accessor joins its pieces in
 * reading order. The first call of an accessor builds its list in a function-local static, and
 * later calls hand out a span of the same list. Only pointers and lengths are stored, since the
 * characters stay in the string literals. Some paragraphs stop in mid-sentence or are headings for
 * the next one, so the order inside each join is part of the text.
 */
#include "shell/help_topics.h"

#include <vector>

#include "shell/help_paragraphs.h"

namespace shell {

namespace {

using namespace help;

// clang-format off
// Each topic's own paragraphs.
constexpr const char* const kPaymentAbout[] = {
    "                     Loan Payment Calculation Help",
    "  ",
    "This screen works out the payment due each period on a loan from the",
    "amount borrowed, the annual interest rate and the term in periods",
    "(months). It shows the periodic payment, the interest paid over the",
    "whole term and the total amount paid.",
    "  ",
};
// Kept apart from kPaymentAbout because the shared result menu goes between the two. kEntryKeys
// has to follow directly, since it holds the key lines this heading announces.
constexpr const char* const kPaymentKeysTitle[] = {
    "Special Keys Used on the Payment Screen",
    "---------------------------------------",
};
// The principle reduction topic describes its own date field in kPrepaymentEntries, so a change to
// the first-of-the-month default or to the blank-date rule has to be made in both paragraphs.
constexpr const char* const kPaymentDateEntry[] = {
    "   Payment Start Date - The date of the first payment. It starts",
    "        as the first day of the current month, taken from the",
    "        system clock, and can be overtyped as mm/dd/yyyy; leave",
    "        it with ENTER. It must be a valid date of 01/01/01 thru",
    "        12/31/2999. An impossible date keeps the cursor in the",
    "        field; a date left blank becomes the first of the month.",
    "  ",
};
// Completes the sentence that kAskAmortization leaves open at "or N for the", so it must come
// straight after it in the join.
constexpr const char* const kPaymentAskEnd[] = {
    "payment figures alone.",
    "  ",
};
// The start date of the amortization table is explained here because the balance topic has no date
// entry paragraph that could mention it.
constexpr const char* const kBalanceAbout[] = {
    "                     Loan Balance Calculation Help",
    "  ",
    "This screen works out the payment due each period on a loan and the",
    "principle balance still owed after a number of payments have been",
    "made. It shows the loan data, the periodic payment and the balance",
    "remaining; the amortization table, when it is asked for, starts on",
    "the first day of the current month.",
    "  ",
};
constexpr const char* const kBalanceKeysTitle[] = {
    "Special Keys Used on the Payment Screen",
    "---------------------------------------",
};
// Takes the place the start date has in the payment topic: after the term, before the checks and
// the amortization question.
constexpr const char* const kPaymentsMadeEntry[] = {
    "   Number of Payments Applied - Enter the number of payments",
    "        already made, up to 9999 and not checked: with 0 the whole",
    "        amount is owed; more than the term leave a negative balance.",
    "  ",
};
// The balance topic's ending for the open sentence of kAskAmortization; it differs from
// kPaymentAskEnd because N here still gives the balance as well as the payment.
constexpr const char* const kBalanceAskEnd[] = {
    "payment and balance alone.",
    "  ",
};
// Describes its own result menu instead of using kLoanResultMenu, because Compare Terms is offered
// here and the table also depends on the payback length. With no shared paragraph to insert, the
// key heading can close this table, and kEntryKeys must come next. The limit of 600 periods is
// repeated in kDesiredPaymentEntry, so the two have to change together.
constexpr const char* const kPaybackAbout[] = {
    "                     Loan Payback Comparison Help",
    "  ",
    "This screen estimates how many monthly periods a payment of your own",
    "choosing takes to pay back a loan: the shortest whole number of",
    "periods whose level payment is not more than your payment. It shows",
    "the total paid with your payment and the interest paid.",
    "  ",
    "The menu under the results offers Compare Terms, a table of the",
    "interest and the total paid over terms of 1, 5, 10, 15, 20, 25 and",
    "30 years beside what your payment costs; when the amortization table",
    "was calculated and the payback is under 600 periods, it also offers",
    "to view the table and to print it or write it to a report or",
    "worksheet file; then Screen Print for a one-page summary, printed or",
    "written to a file, Re-Calc to change the data and work it out again,",
    "and Main Menu, as ESC does.",
    "  ",
    "In the Compare Terms table, What You Paid is your payment times the",
    "estimated term, and Difference is the total paid over each term less",
    "the total of level payments over the estimated term.",
    "  ",
    "Special Keys Used on the Payback Screen",
    "---------------------------------------",
};
// Spells out the checks and the amortization question in full rather than borrowing
// kAskAmortization, whose wording names the term as a checked field; here the payment is checked
// instead. No closing fragment is needed after it.
constexpr const char* const kDesiredPaymentEntry[] = {
    "   Desired Payment Amount - From $1 to a maximum of $99,999,999",
    "        A payment so small that the loan takes 50 years (600",
    "        periods) or more to pay back gives only partial results:",
    "        the total paid is shown, but no interest, no payback term",
    "        and no amortization table. Whole dollars, up to 999,999,999.",
    "  ",
    "An amount, rate or payment of zero or less is refused with a",
    "message, and the cursor goes back to that field. When the data is",
    "accepted you are asked to Calculate Amortization Table: answer Y",
    "(proposed) to have the schedule of every payment over the estimated",
    "term built as well, or N for the payback figures alone. While the",
    "payback term is sought, a row of dots grows on the screen.",
    "  ",
};
// Nine rows and nine columns come from four steps below the entered value, the value itself and
// four steps above. The examples in kAmountRangeEntry and kInterestRangeEntry rest on the same
// count.
constexpr const char* const kComparisonAbout[] = {
    "                     Loan Comparison Table Screen",
    "  ",
    "This screen builds a table of monthly payments for nine loan amounts",
    "against nine interest rates, all over the same term: the amount you",
    "enter with four steps of the amount range below it and four above",
    "it, and the rate you enter with four steps of the interest range",
    "below it and four above it.",
    "  ",
    "The menu under the loan data offers View Table to scroll through the",
    "payments, Print Table to print them or write them to a report file",
    "or a worksheet file, Screen Print to print the data you entered or",
    "write it to a file, Re-Calc to change the data and build the table",
    "again, and Main Menu, as ESC does.",
    "  ",
    "Each row of the table starts with its loan amount, followed by the",
    "payments at the nine rates, lowest rate first; the lowest amount is",
    "the first row.",
    "  ",
    "Special Keys Used on the Comparison Screen",
    "------------------------------------------",
};
// The example is 50,000 - 4 * 10,000 = 10,000 up to 50,000 + 4 * 10,000 = 90,000. With a range of
// 20,000 the two lowest rows would come to -30,000 and -10,000, the case described as showing 0.
constexpr const char* const kAmountRangeEntry[] = {
    "   Amount Range - From $1 to a maximum of original loan amount",
    "        The step from one row of the table to the next; it is not",
    "        checked. For example, $50,000 plus or minus $10,000 gives",
    "        rows for $10,000, $20,000 and so on up to $90,000. An amount",
    "        that would fall below zero shows as 0 with payments of 0,",
    "        and a range of 0 gives nine equal rows.",
    "  ",
};
// The example runs from 10 - 4 * 0.01 = 9.96 to 10 + 4 * 0.01 = 10.04. A step of 3 would put the
// lowest column at 10 - 12 = -2, which is the case shown as 0.
constexpr const char* const kInterestRangeEntry[] = {
    "   Interest Range - From .01 to a maximum of original interest rate",
    "        The step in percent from one column to the next; it is not",
    "        checked. For example, 10% plus or minus .01% gives columns",
    "        for 9.96% thru 10.04%. A rate that would fall below zero",
    "        shows as 0 with payments of 0, and a range of 0 gives nine",
    "        equal columns. A rate of 100% or more is headed *****.",
    "  ",
};
// Replaces kAskAmortization and kNextScreen in this topic: no amortization question follows the
// form, and the next screen shows the entered data rather than results.
constexpr const char* const kComparisonAccepted[] = {
    "An amount, rate or term of zero or less is refused with a message,",
    "and the cursor goes back to that field. When the data is accepted",
    "the next screen shows the loan data with its two ranges, and the",
    "menu under it; the table itself is seen with View Table and Print",
    "Table.",
    "  ",
};
// Ends with the key heading, so kEntryKeys has to be the next paragraph joined.
constexpr const char* const kDropInAbout[] = {
    "                 Principle Reduction Estimation Screen",
    "  ",
    "This screen shows what extra payments on the principle (drop-ins) do",
    "to a loan. After the loan data, a prepayment worksheet asks for an",
    "amount to pay each period on top of the scheduled payment, the",
    "period to start with and for how many periods to go on.",
    "  ",
    "The next screen sets the loan without prepayments beside the loan",
    "with them: the total payments (the loan amount plus the interest),",
    "the total interest paid and the number of periods until the loan is",
    "paid back; when the prepayments pay it back sooner, how many periods",
    "earlier and how much interest is saved. Its menu offers to view the",
    "amortization table with the prepayments, to print it or write it to",
    "a report or worksheet file, Screen Print for a summary printed or in",
    "a file, Re-Calc to enter the loan again, and Main Menu, as ESC does.",
    "  ",
    "Special Keys Used on the Principle Reduction Screen",
    "---------------------------------------------------",
};
// Covers the last field of the loan form and then the separate worksheet, so it goes after
// kTermEntry. The default number of periods counts the starting one: for a term of 360 and a start
// at 13 it is 360 - 13 + 1 = 348.
constexpr const char* const kPrepaymentEntries[] = {
    "   First Payment Date - Enter the date at which the first",
    "        payment was made. Use mm/dd/yyyy format.",
    "        It starts as the first day of the current month, also",
    "        after Re-Calc, and a date left blank becomes that day.",
    "  ",
    "On the principle prepayment worksheet enter the following data :",
    "  ",
    "   Amount to Apply - From $1 to a maximum of principle amount.",
    "        Whole dollars up to 999,999,999, paid on the principle",
    "        each period and kept for your next calculation; an",
    "        amount of 0 leaves the screen without a calculation.",
    "  ",
    "   Starting Period - The period of the first prepayment, up to",
    "        the term of the loan; a later period is refused, and",
    "        period 0 applies no prepayment at all. It starts at 1;",
    "        ESC here or on the amount goes on to the number of periods.",
    "  ",
    "   Number of periods - How many periods receive a prepayment.",
    "        The default is the remaining term of the loan including",
    "        the current period. 0, or ESC here, leaves the screen.",
    "  ",
    "An amount, rate or term of zero or less is refused with a message,",
    "and the cursor goes back to that field; a negative amount or number",
    "of periods on the worksheet is refused as well. The figures with",
    "prepayments are estimates: the last row of the table may end below",
    "zero, and that overshoot is not counted as paid. The table ends",
    "with the period that pays the loan off.",
    "  ",
};

// The key lines of the main-menu help screen; characters 24 and 25 are the
// up and down arrows of code page 437.
constexpr const char* const kMainMenuHelp[] = {
    "Use \x18 \x19 - To Change Menu Selections",
    "F1      - Activate all help screens in this system",
    "F5      - Identify/Change type of printer attached",
    "F10     - Show Computer System Statistics",
    "PgUp    - Move forward through help screens",
    "PgDn    - Move backward through help screens",
    "ENTER   - Move from field to field on data entry screen",
    "        - Accept data as entered and continue processing",
    "ESC     - Cancel current screen and return to previous",
};
// clang-format on

}  // namespace

std::span<const std::string_view> payment_help() {
    // Must be static: the returned span points into this vector and would dangle if the list were
    // local to the call. Being const, it never reallocates, so spans handed out earlier stay
    // valid.
    static const std::vector<std::string_view> lines =
        join({kPaymentAbout, kLoanResultMenu, kPaymentKeysTitle, kEntryKeys, kAmountEntry,
              kRateEntry, kTermEntry, kPaymentDateEntry, kAskAmortization, kPaymentAskEnd,
              kNextScreen, kBackToEntry, blanks(3)});
    return lines;
}

// Also 57 lines: the opening is one line longer than the payment topic's and the field paragraph
// three shorter, which five blanks instead of three make up for.
std::span<const std::string_view> balance_help() {
    static const std::vector<std::string_view> lines =
        join({kBalanceAbout, kLoanResultMenu, kBalanceKeysTitle, kEntryKeys, kAmountEntry,
              kRateEntry, kTermEntry, kPaymentsMadeEntry, kAskAmortization, kBalanceAskEnd,
              kNextScreen, kBackToEntry, blanks(5)});
    return lines;
}

// kTermEntry is left out because the term is what this screen estimates; the desired payment is
// entered in its place.
std::span<const std::string_view> payback_help() {
    static const std::vector<std::string_view> lines =
        join({kPaybackAbout, kEntryKeys, kAmountEntry, kRateEntry, kDesiredPaymentEntry,
              kNextScreen, kBackToEntry, blanks(5)});
    return lines;
}

// Each range paragraph follows the field it steps from, the amount or the rate, and the term comes
// last.
std::span<const std::string_view> comparison_help() {
    static const std::vector<std::string_view> lines =
        join({kComparisonAbout, kEntryKeys, kAmountEntry, kAmountRangeEntry, kRateEntry,
              kInterestRangeEntry, kTermEntry, kComparisonAccepted, kBackToEntry, blanks(6)});
    return lines;
}

// Has no padding, so at the end of the list the closing line stands on the bottom row of the
// window.
std::span<const std::string_view> drop_in_help() {
    static const std::vector<std::string_view> lines =
        join({kDropInAbout, kEntryKeys, kAmountEntry, kRateEntry, kTermEntry, kPrepaymentEntries,
              kBackToEntry});
    return lines;
}

// main_menu_help draws one line per row from row 11, so these nine end on row 19. A tenth would
// land on row 20, where the closing prompt is written afterwards.
std::span<const std::string_view> main_menu_help_lines() {
    static const std::vector<std::string_view> lines = join({kMainMenuHelp});
    return lines;
}

}  // namespace shell
