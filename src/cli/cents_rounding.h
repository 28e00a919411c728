#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/result.h"
#include "formulas/cents_schedule.h"
#include "formulas/loan_terms.h"
#include "values/date.h"

namespace cli {

// `--rounding`: "none", the screens' unrounded arithmetic, or "cents", a
// schedule in whole cents with the last payment adjusted. `target` holds the
// index of the word given (0, none, when the option is not).
inline constexpr std::size_t kRoundingNone = 0;
inline constexpr std::size_t kRoundingCents = 1;
void declare_rounding(Options& o, std::size_t& target);

// A term as a cents schedule takes it: a whole number of periods. Throws
// UsageError for a term with decimals.
int whole_term(double term);

// A loan of `amount` at `rate` percent over `term` periods in whole cents, at
// its level payment rounded to the cent.
formulas::Loan cents_loan(double amount, double rate, int term, const values::Date& first);

// The schedule of `loan` as a result table: the columns of every schedule,
// then `paid`, each row's actual payment; its rows' rates those of `loan`,
// their extras the schedule's.
ResultTable cents_schedule_table(const formulas::CentsSchedule& schedule,
                                 std::vector<std::string> headings, const formulas::Loan& loan);

// The last payment, which pays the loan off: the last figure of a result in
// cents (kNone when there is no schedule to pay it).
Item final_payment_item(const formulas::CentsSchedule& schedule);
Item final_payment_item();

// Gives the figure `key` of `r` the value `value`, in its place.
void set_figure(Result& r, std::string_view key, double value);

}  // namespace cli
