#pragma once

// The loan's terms as a workbook follows them, and the formula text of its
// level payment and periodic rate over the cells of the inputs.

#include <optional>
#include <string>

#include "cli/result.h"
#include "formulas/loan_terms.h"

namespace cli {

// The loan's terms beyond its payments a year (none: a level payment at the
// rate / the payments a year); with `annuity`, paid in advance or owing a
// residual as the items "in_advance" (1 or 0) and "residual" say, the
// spreadsheets' type and fv.
struct Terms : std::optional<formulas::Loan> {
    bool annuity = false;
    // From a payment after the first: paid in arrears whatever the first.
    bool in_arrears = false;
};

// Whether the rate is compounded other than once a period or by the day.
bool compounded(const formulas::Loan& loan);

// Whether the loan is paid in advance or owes a residual as inputs of their own.
bool annuity(const Terms& terms);

// The periodic rate at the annual rate `rate` (a formula over the cells) for
// `per_year` payments a year (a cell, or "12"): the rate / per_year, or
// compounded (1 + rate / compounding)^(compounding / per_year) - 1.
std::string period_rate(const std::string& rate, const Terms& terms, const std::string& per_year);

// Whether the loan has an odd first period of its own (from --funded): by
// the day, the days count themselves.
bool odd_first_period(const Terms& terms);

// The level payment of `amount` over `term` payments at `rate`; accelerated,
// the monthly payment over the same years halved (26 a year) or quartered
// (52). Equal principal: its first payment, its part of the amount and a
// period's interest. With an odd first period, the payment that repays the
// amount with it: PMT x (1 + f i)(1 + i)^(t - 1), of the amount less what a
// residual owed with the last payment is worth, R / ((1 + f i)(1 + i)^(t+n-1))
// (over a regular first period, the PMT with that fv).
std::string level_payment(const std::string& rate, const std::string& term,
                          const std::string& amount, const Terms& terms);

// The screens' monthly loan of a result's inputs, at its payments a year.
formulas::Loan plain_loan(const Result& r);

// The loan's terms as the sheet follows them: those of the result, and its
// payments in advance and residual, which are inputs of their own.
Terms terms_of(const Result& r);

}  // namespace cli
