#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formulas/field_rules.h"
#include "formulas/loan_terms.h"
#include "values/date.h"

// WHEN:VALUE, as options that act at one payment of a schedule take it: WHEN
// is a payment number, or a date that stands for the first payment dated on
// or after it.
namespace cli {

struct PaymentWhen {
    long number = 0;      // a payment number, or
    values::Date date{};  // the first payment dated on or after it
};

struct WhenAndValue {
    PaymentWhen when;
    double value = 0;
};

// WHEN:VALUE split at its last colon, VALUE a number `rule` takes; nothing
// when either part is not accepted.
std::optional<WhenAndValue> when_and_value(std::string_view text, const formulas::FieldRule& rule);

// Each WHEN:VALUE of an option's text: several parted by spaces (as a
// batch's column gives them), as if the option were given for each.
std::vector<std::string> when_words(const std::string& text);

// What the refusals of WHEN say it takes.
std::string when_accepts();

// The payment number `when` (of `text`, given to `option`) names in the
// schedule of `loan`, whose term and first date are set. Throws UsageError,
// naming `option` and --term or --first, for a payment outside the term, for
// a date of a schedule without dates and for a date after its last payment.
long payment_number(const PaymentWhen& when, const std::string& option, const std::string& text,
                    const formulas::Loan& loan);

}  // namespace cli
