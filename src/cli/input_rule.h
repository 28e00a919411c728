#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "values/date.h"

namespace cli {

// What a number option takes: the limits of the matching field of a screen's
// form (the digits and decimals of its picture, its check while editing, the
// test after the form).
struct NumberRule {
    int decimals = 0;  // digits after the point that the field holds
    double low = 0;
    bool low_open = false;  // values lie above `low` (else from `low` on)
    double high = 0;
    bool high_open = false;  // values lie below `high` (else up to it)
    std::string accepts;     // for help and errors
};

// The value of `text` (digits with an optional point and sign; no exponent,
// no separators) when the rule takes it. A written decimal that is zero
// ("100000.00") counts as no decimal.
std::optional<double> parse_number(std::string_view text, const NumberRule& rule);

// A date written MM/DD/YYYY, as the screens' date fields take it, or
// YYYY-MM-DD, as CSV and JSON write it; from year 1 to 12/31/2999.
std::optional<values::Date> parse_date(std::string_view text);

// The fields of the calculators' forms.
inline const NumberRule kLoanAmount{0,        0,     true,
                                    99999999, false, "a whole number from 1 to 99999999"};
inline const NumberRule kRate{
    2, 0, true, 99.6, true, "a number above 0 and below 99.6, with at most 2 decimals"};
inline const NumberRule kTerm{2,   0,    true,
                              901, true, "a number above 0 and below 901, with at most 2 decimals"};
inline const NumberRule kPaymentsMade{0, 0, false, 9999, false, "a whole number from 0 to 9999"};
inline const NumberRule kInterestAmount{
    2, 0, false, 99999999.99, false, "a number from 0 to 99999999.99, with at most 2 decimals"};
inline const NumberRule kInterestRate{
    2, 0, false, 999.99, false, "a number from 0 to 999.99, with at most 2 decimals"};
inline const NumberRule kDays{0, 0, true, 9999, false, "a whole number from 1 to 9999"};
// The form takes 0 days to the year too, which makes every figure 0 interest:
// refused here.
inline const NumberRule kYearDays{0, 0, true, 999, false, "a whole number from 1 to 999"};
inline const NumberRule kAmountRange{0,         0,     false,
                                     999999999, false, "a whole number from 0 to 999999999"};
inline const NumberRule kRateRange{
    2, 0, false, 99.99, false, "a number from 0 to 99.99, with at most 2 decimals"};
// The drop-in worksheet: a zero amount or zero periods leave the screen with
// nothing computed, so here they are refused.
inline const NumberRule kExtra{0, 0, true, 999999999, false, "a whole number from 1 to 999999999"};
inline const NumberRule kStartPeriod{0,   0,     false,
                                     999, false, "a whole number from 0 to 999, at most the term"};
inline const NumberRule kDropPeriods{0, 0, true, 9999, false, "a whole number from 1 to 9999"};
inline const NumberRule kDesiredPayment{0,         0,     true,
                                        999999999, false, "a whole number from 1 to 999999999"};

}  // namespace cli
