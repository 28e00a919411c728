#pragma once

#include <utility>

#include "cli/input_rule.h"
#include "cli/result.h"

namespace cli {

// A field of the loan that several subcommands take: its option and help, and
// the entry of the result's inputs that gives its value back.
struct LoanField {
    const char* key;      // the CSV column and JSON key of the input
    const char* option;   // "--amount"
    const char* metavar;  // "A"
    const char* what;     // "the loan amount": in help and in refusals
    const char* label;    // "Loan amount": on a terminal
    Kind kind;
    const formulas::FieldRule* rule;  // what it takes (none for a date)
};

// clang-format off
inline const LoanField kAmountField{"amount", "--amount", "A", "the loan amount", "Loan amount", Kind::money, &formulas::kAmountRule};
inline const LoanField kRateField{"rate", "--rate", "R", "the annual interest rate in percent", "Interest rate", Kind::percent, &formulas::kRateRule};
// The rate as lenders quote it, for the subcommands whose arithmetic takes
// every such rate (0 % included).
inline const LoanField kQuotedRateField{"rate", "--rate", "R", "the annual interest rate in percent", "Interest rate", Kind::percent, &formulas::kQuotedRateRule};
inline const LoanField kTermField{"term", "--term", "N", "the term in payments", "Term of loan", Kind::periods, &formulas::kTermRule};
inline const LoanField kPaymentField{"payment", "--payment", "P", "the payment of each period", "Periodic payment", Kind::money, &formulas::kPaymentRule};
inline const LoanField kPaidField{"paid", "--paid", "K", "the number of payments made", "Number of payments made", Kind::count, &formulas::kPaymentsMadeRule};
inline const LoanField kFirstField{"first", "--first", "DATE", "the first payment date", "First payment date", Kind::date, nullptr};
// clang-format on

// The result's input entry for `value`, the value given to `field`.
inline Item input(const LoanField& field, values::Value value) {
    return {field.key, field.label, std::move(value), field.kind};
}

}  // namespace cli
