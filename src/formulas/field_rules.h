#pragma once

#include <string_view>

// One table of the number fields the calculators take, whether a screen's
// form or a subcommand asks for them: the picture the form edits the field
// with, the values it takes and what is said of them.
namespace formulas {

struct FieldRule {
    std::string_view picture{};  // the form's picture: digits, separators, a point
    double low = 0;
    bool low_open = false;  // values lie above `low` (else from `low` on)
    double high = 0;
    bool high_open = false;     // values lie below `high` (else up to it)
    std::string_view message{};  // the form's refusal of a value not above `low`, if any
    std::string_view accepts{};  // what the command line says it takes

    // The digits after the picture's point.
    int decimals() const {
        const auto point = picture.find('.');
        return point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
    }
    bool above_low(double v) const { return low_open ? v > low : v >= low; }
    bool below_high(double v) const { return high_open ? v < high : v <= high; }
    bool takes(double v) const { return above_low(v) && below_high(v); }
};

// The loan every calculator asks for. The screens hold the high limits while
// the field is edited and refuse a value not above zero after the form.
inline constexpr FieldRule kAmountRule{
    .picture = "999999999",
    .low_open = true,
    .high = 99999999,
    .message = "Invalid Loan Amount, must be greater than zero",
    .accepts = "a whole number from 1 to 99999999"};
inline constexpr FieldRule kRateRule{
    .picture = "99.99",
    .low_open = true,
    .high = 99.6,
    .high_open = true,
    .message = "Invalid Interest amount, must be greater than zero",
    .accepts = "a number above 0 and below 99.6, with at most 2 decimals"};
// The command line's rate, as lenders quote it: to a millionth of a percent
// (mortgages in eighths: 6.375), from 0 % (promotional financing) to 1,000 %
// (short consumer loans). The screens keep kRateRule.
inline constexpr FieldRule kQuotedRateRule{
    .picture = "9999.999999",
    .high = 1000,
    .accepts = "a number from 0 to 1000, with at most 6 decimals"};
// An amount of the command line's options in dollars and cents, 0 included:
// an extra payment, a residual.
inline constexpr FieldRule kCentsAmountRule{
    .picture = "999999999.99",
    .high = 999999999.99,
    .accepts = "an amount from 0 to 999999999.99 (2 decimals at most)"};
inline constexpr FieldRule kTermRule{
    .picture = "999.99",
    .low_open = true,
    .high = 901,
    .high_open = true,
    .message = "Invalid Loan Term, must be greater than zero",
    .accepts = "a number above 0 and below 901, with at most 2 decimals"};
// The command line's term, in payments: up to 75 years of weekly payments
// here, then held to 75 years of the loan's payments a year (below 901 monthly,
// as the form takes it). From one payment: a loan of less than one period
// makes no payment, and its "periodic payment" (the form's, more than the
// whole loan: 100,336.30 for 1,000 at 8 % over 0.01 periods beside a total of
// 1,003.36) is the rate of a payment never made. Above it a fraction is the
// form's: the payments and a part of one more.
inline constexpr FieldRule kPaymentsTermRule{
    .picture = "9999.99",
    .low = 1,
    .high = 3901,
    .high_open = true,
    .message = "Invalid Loan Term, must be greater than zero",
    .accepts = "a number from 1 below 75 x --per-year + 1, 2 decimals"};
// The same for the solvers and the comparison grid, which take a term below
// one period as the form does (compare's 0.50 pays its part of a period).
inline constexpr FieldRule kSolvedTermRule{
    .picture = "9999.99",
    .low_open = true,
    .high = 3901,
    .high_open = true,
    .message = "Invalid Loan Term, must be greater than zero",
    .accepts = "a number above 0 below 75 x --per-year + 1, 2 decimals"};
// A payment number of the command line's loan terms (--interest-only,
// --balloon), below the term.
inline constexpr FieldRule kPaymentNumberRule{.picture = "9999",
                                              .low_open = true,
                                              .high = 3900,
                                              .high_open = true,
                                              .accepts = "a whole number from 1 up, below --term"};
// The payback calculator's payment, in place of the term.
inline constexpr FieldRule kDesiredPaymentRule{
    .picture = "999999999",
    .low_open = true,
    .high = 999999999,
    .message = "Invalid Loan Payment Amount, must be greater than zero",
    .accepts = "a whole number from 1 to 999999999"};

// The balance calculator's payments made: any number, none included.
inline constexpr FieldRule kPaymentsMadeRule{
    .picture = "9999", .high = 9999, .accepts = "a whole number from 0 to 9999"};

// The comparison table's ranges, which may be zero.
inline constexpr FieldRule kAmountRangeRule{
    .picture = "999999999", .high = 999999999, .accepts = "a whole number from 0 to 999999999"};
inline constexpr FieldRule kRateRangeRule{
    .picture = "99.99",
    .high = 99.99,
    .accepts = "a number from 0 to 99.99, with at most 2 decimals"};

// The drop-in worksheet. A zero amount or zero periods leave the screen with
// nothing computed, so the command line refuses them.
inline constexpr FieldRule kExtraRule{.picture = "999,999,999",
                                      .low_open = true,
                                      .high = 999999999,
                                      .accepts = "a whole number from 1 to 999999999"};
inline constexpr FieldRule kStartPeriodRule{
    .picture = "999", .high = 999, .accepts = "a whole number from 0 to 999, at most the term"};
inline constexpr FieldRule kDropPeriodsRule{
    .picture = "9999", .low_open = true, .high = 9999, .accepts = "a whole number from 1 to 9999"};

// The interest calculator.
inline constexpr FieldRule kInterestAmountRule{
    .picture = "99,999,999.99",
    .high = 99999999.99,
    .accepts = "a number from 0 to 99999999.99, with at most 2 decimals"};
inline constexpr FieldRule kInterestRateRule{
    .picture = "999.99",
    .high = 999.99,
    .accepts = "a number from 0 to 999.99, with at most 2 decimals"};
inline constexpr FieldRule kDaysRule{
    .picture = "9999", .low_open = true, .high = 9999, .accepts = "a whole number from 1 to 9999"};
// The form takes 0 days to the year too, which makes every figure 0 interest:
// the command line refuses it.
inline constexpr FieldRule kYearDaysRule{
    .picture = "999", .low_open = true, .high = 999, .accepts = "a whole number from 1 to 999"};

// The solvers of the command line (no screen has them): a payment to the cent,
// and the fees taken from a loan.
inline constexpr FieldRule kPaymentRule{
    "99,999,999.99", 0, true, 99999999.99, false, {},
    "a number above 0 up to 99999999.99, with at most 2 decimals"};
inline constexpr FieldRule kFeesRule{
    "99,999,999.99", 0, false, 99999999.99, false, {},
    "a number from 0 to 99999999.99, with at most 2 decimals"};

}  // namespace formulas
