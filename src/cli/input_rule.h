#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formulas/field_rules.h"
#include "values/date.h"

namespace cli {

// What a number option takes: the rule of the matching field of a screen's
// form (the digits after its picture's point, its limits, what is said of them).
using NumberRule = loan::FieldRule;

// The value of `text` (digits with an optional point and sign; no exponent,
// no separators) when the rule takes it. A written decimal that is zero
// ("100000.00") counts as no decimal.
std::optional<double> parse_number(std::string_view text, const NumberRule& rule);

// A date written MM/DD/YYYY, as the screens' date fields take it, or
// YYYY-MM-DD, as CSV and JSON write it; from year 1 to 12/31/2999.
std::optional<values::Date> parse_date(std::string_view text);

// The fields of the calculators' forms.
inline constexpr const NumberRule& kLoanAmount = loan::kAmountRule;
inline constexpr const NumberRule& kRate = loan::kRateRule;
inline constexpr const NumberRule& kTerm = loan::kTermRule;
inline constexpr const NumberRule& kPaymentsMade = loan::kPaymentsMadeRule;
inline constexpr const NumberRule& kInterestAmount = loan::kInterestAmountRule;
inline constexpr const NumberRule& kInterestRate = loan::kInterestRateRule;
inline constexpr const NumberRule& kDays = loan::kDaysRule;
inline constexpr const NumberRule& kYearDays = loan::kYearDaysRule;
inline constexpr const NumberRule& kAmountRange = loan::kAmountRangeRule;
inline constexpr const NumberRule& kRateRange = loan::kRateRangeRule;
inline constexpr const NumberRule& kExtra = loan::kExtraRule;
inline constexpr const NumberRule& kStartPeriod = loan::kStartPeriodRule;
inline constexpr const NumberRule& kDropPeriods = loan::kDropPeriodsRule;
inline constexpr const NumberRule& kDesiredPayment = loan::kDesiredPaymentRule;
inline constexpr const NumberRule& kPayment = loan::kPaymentRule;
inline constexpr const NumberRule& kFees = loan::kFeesRule;

}  // namespace cli
