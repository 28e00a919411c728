#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "formulas/loan_terms.h"
#include "formulas/payment_coverage.h"
#include "values/date.h"

// The terms of a loan beyond its amount, rate and term, as options of the
// subcommands with a schedule or a solver: how often it is paid and how its
// payment is set. Each is a field of the loan's terms (formulas/loan_terms.h);
// none given, the loan is the screens' monthly one.
namespace cli {

struct TermsInput {
    std::size_t per_year = 4;  // an index of kPerYearWords: 12
    bool accelerated = false;
    std::size_t compounding = 0;  // an index of kCompoundingWords: period
    std::size_t method = 0;       // an index of kMethodWords: level
    std::optional<double> interest_only{};
    std::optional<double> balloon{};
    // --rate-change WHEN:RATE, in the order given; a text may hold several
    // parted by spaces (as a batch's column does).
    std::vector<std::string> rate_changes{};
    bool keep_payment = false;
    std::optional<values::Date> funded{};
};

// The words --per-year takes, in the order of TermsInput::per_year.
inline constexpr const char* kPerYearWords[] = {"1", "2", "4", "6", "12", "24", "26", "52"};

// The words --compounding takes, in the order of formulas::RateCompounding.
inline constexpr const char* kCompoundingWords[] = {"period", "monthly", "semiannual", "annual",
                                                    "daily"};

// The words --method takes, in the order of formulas::Method.
inline constexpr const char* kMethodWords[] = {"level", "equal-principal"};

// The options of the terms, each a bit: a subcommand declares those that
// mean something for what it works out.
enum TermOption : unsigned {
    kPerYearOption = 1u << 0,
    kAcceleratedOption = 1u << 1,
    kCompoundingOption = 1u << 2,
    kMethodOption = 1u << 3,
    kInterestOnlyOption = 1u << 4,
    kBalloonOption = 1u << 5,
    kRateChangeOption = 1u << 6,  // --rate-change and --keep-payment
    kFundedOption = 1u << 7,
};
inline constexpr unsigned kEveryTermOption = (1u << 8) - 1;

void declare_terms(Options& o, TermsInput& target, unsigned which = kEveryTermOption);

// Whether any of them is given other than as its default.
bool terms_given(const TermsInput& terms);

// The loan of `terms`: their fields set on `loan`, whose term and first date
// they check. Throws UsageError for a combination that means nothing, naming
// both options, and for a term longer than 75 years of payments. Whether the
// payment covers the interest is known once the rows are worked out: the
// subcommand hands what its run found to refuse_uncovered.
void apply_terms(const TermsInput& terms, formulas::Loan& loan);

// Throws UsageError for a payment that the rows of `loan` (the loan of
// `terms`) found short: a kept payment (--keep-payment) that stops covering a
// row's interest or does not pay the loan off within 75 years of payments,
// or interest by the day that a payment does not cover, naming the payment.
void refuse_uncovered(const TermsInput& terms, const formulas::Loan& loan,
                      const formulas::PaymentCoverage& coverage);
// The same for a subcommand that makes no rows of `loan` (a solver's loan at
// the rate or amount it found): a loan whose payment may fall short has its
// rows worked out, in its rounding, for what they find.
void refuse_uncovered(const TermsInput& terms, const formulas::Loan& loan);

// The changes --rate-change makes (the payments whose rate they change, in
// their order, and the new rates), in the schedule of `loan` (its term,
// first date and payments a year set); none for a WHEN outside it
// (apply_terms refuses those).
std::vector<formulas::RateChange> rate_change_payments(const TermsInput& terms,
                                                       const formulas::Loan& loan);

// The first of them given, as the option's name ("" when none is).
std::string first_term_given(const TermsInput& terms);

// The payments a year of `terms`.
int per_year_of(const TermsInput& terms);

}  // namespace cli
