#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formulas/field_rules.h"
#include "values/date.h"

namespace cli {

// The value of `text` (digits with an optional point and sign; no exponent,
// no separators) when `rule` takes it: a number option takes the rule of the
// matching field of a screen's form (formulas/field_rules.h: the digits after
// its picture's point, its limits, what is said of them). A written decimal
// that is zero ("100000.00") counts as no decimal.
std::optional<double> parse_number(std::string_view text, const formulas::FieldRule& rule);

// A date written MM/DD/YYYY, as the screens' date fields take it, or
// YYYY-MM-DD, as CSV and JSON write it; from year 1 to 12/31/2999.
std::optional<values::Date> parse_date(std::string_view text);

}  // namespace cli
