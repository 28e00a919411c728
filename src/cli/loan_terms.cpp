#include "cli/loan_terms.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cli/usage_error.h"

namespace cli {

namespace {

// A number as it was most likely written: the shortest text that reads back
// as it.
std::string written(double v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return {buf, end};
}

}  // namespace

void declare_terms(Options& o, TermsInput& target) {
    o.choice("--per-year", "N",
             "payments a year: every 12 / N months up to 12, twice a\n"
             "month (24, from a first day of 1 to 15), every 2 or 1\n"
             "weeks (26, 52); --term counts payments",
             {std::begin(kPerYearWords), std::end(kPerYearWords)}, target.per_year);
    o.flag("--accelerated",
           "with --per-year 26 or 52: a half or a quarter of the\n"
           "monthly payment over the same years, paid until the\n"
           "loan is paid",
           target.accelerated);
    o.choice("--compounding", "RULE",
             "period: the rate / --per-year; monthly, semiannual,\n"
             "annual: compounded so often; daily: by the day",
             {std::begin(kCompoundingWords), std::end(kCompoundingWords)}, target.compounding);
    o.choice("--method", "M",
             "level: one payment; equal-principal: amount / term of\n"
             "principal a row and its interest",
             {std::begin(kMethodWords), std::end(kMethodWords)}, target.method);
    o.number("--interest-only", "K", "the first K payments pay the interest alone",
             formulas::kPaymentNumberRule, target.interest_only);
    o.number("--balloon", "K", "payment K pays the balance then left", formulas::kPaymentNumberRule,
             target.balloon);
}

bool terms_given(const TermsInput& terms) {
    return !first_term_given(terms).empty();
}

std::string first_term_given(const TermsInput& terms) {
    if (terms.per_year != TermsInput{}.per_year) return "--per-year";
    if (terms.accelerated) return "--accelerated";
    if (terms.compounding != 0) return "--compounding";
    if (terms.method != 0) return "--method";
    if (terms.interest_only) return "--interest-only";
    if (terms.balloon) return "--balloon";
    return "";
}

int per_year_of(const TermsInput& terms) {
    return std::stoi(kPerYearWords[terms.per_year]);
}

std::string beyond_workbook(const TermsInput& terms) {
    if (terms.method != 0) return "--method";
    if (terms.interest_only) return "--interest-only";
    if (terms.balloon) return "--balloon";
    return "";
}

void apply_terms(const TermsInput& terms, formulas::Loan& loan) {
    loan.per_year = per_year_of(terms);
    loan.accelerated = terms.accelerated;
    loan.compounding = static_cast<formulas::RateCompounding>(terms.compounding);
    loan.method = static_cast<formulas::Method>(terms.method);
    loan.interest_only = static_cast<long>(terms.interest_only.value_or(0));
    loan.balloon = static_cast<long>(terms.balloon.value_or(0));
    if (terms.accelerated) {
        for (const char* other : {"--method", "--interest-only", "--balloon"})
            if (first_term_given({.method = terms.method,
                                  .interest_only = terms.interest_only,
                                  .balloon = terms.balloon}) == other)
                throw UsageError("--accelerated: sets the payment itself, which " +
                                 std::string(other) + " sets too; give one of them");
    }
    for (const auto& [name, k] :
         {std::pair{"--interest-only", terms.interest_only}, std::pair{"--balloon", terms.balloon}})
        if (k && !(*k < loan.term))
            throw UsageError(std::string(name) + ": takes a payment before the last of --term (" +
                             written(*k) + " is not below " + written(loan.term) + ")");
    const int n = loan.per_year;
    if (terms.accelerated && n != 26 && n != 52)
        throw UsageError("--accelerated: takes --per-year 26 or 52 (given --per-year " +
                         std::to_string(n) + ")");
    if (!(loan.term < 75.0 * n + 1))
        throw UsageError("--term: '" + written(loan.term) +
                         "' is not accepted; it takes a number above 0 and below " +
                         std::to_string(75 * n + 1) + ", with at most 2 decimals (the term in " +
                         (n == 12 ? std::string("monthly periods")
                                  : "payments, 75 years of " + std::to_string(n) + " a year") +
                         ")");
    if (n == 24 && !loan.first.empty() && loan.first.day() > 15)
        throw UsageError(
            "--first: with --per-year 24 the first payment falls on day 1 to 15 "
            "of its month (the second comes 15 days later)");
}

}  // namespace cli
