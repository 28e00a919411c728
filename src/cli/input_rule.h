#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formulas/field_rules.h"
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

// The rule of a field of the calculators' forms.
inline NumberRule number_rule(const loan::FieldRule& field) {
    return {field.decimals(), field.low,       field.low_open,
            field.high,       field.high_open, std::string(field.accepts)};
}

// The fields of the calculators' forms.
inline const NumberRule kLoanAmount = number_rule(loan::kAmountRule);
inline const NumberRule kRate = number_rule(loan::kRateRule);
inline const NumberRule kTerm = number_rule(loan::kTermRule);
inline const NumberRule kPaymentsMade = number_rule(loan::kPaymentsMadeRule);
inline const NumberRule kInterestAmount = number_rule(loan::kInterestAmountRule);
inline const NumberRule kInterestRate = number_rule(loan::kInterestRateRule);
inline const NumberRule kDays = number_rule(loan::kDaysRule);
inline const NumberRule kYearDays = number_rule(loan::kYearDaysRule);
inline const NumberRule kAmountRange = number_rule(loan::kAmountRangeRule);
inline const NumberRule kRateRange = number_rule(loan::kRateRangeRule);
inline const NumberRule kExtra = number_rule(loan::kExtraRule);
inline const NumberRule kStartPeriod = number_rule(loan::kStartPeriodRule);
inline const NumberRule kDropPeriods = number_rule(loan::kDropPeriodsRule);
inline const NumberRule kDesiredPayment = number_rule(loan::kDesiredPaymentRule);
inline const NumberRule kPayment = number_rule(loan::kPaymentRule);
inline const NumberRule kFees = number_rule(loan::kFeesRule);

}  // namespace cli
