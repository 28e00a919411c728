#pragma once

#include <optional>

// The unknowns a borrower asks for besides the payment: the rate that a
// payment implies and the loan that a payment affords (the annual percentage
// rate of a loan with fees is in apr.h). Monthly periods, as PMTAMT's callers use; rates
// in and out are annual percentages (8.5 for 8.5 %).
namespace formulas {

// The nominal annual rate at which TERM payments of PMT repay AMT: the rate
// of PV_VAL solved, to within 1e-12 of itself; 0 when PMT x TERM is AMT. None
// when no rate of 0 or above does it (PMT x TERM below AMT) or an argument is
// not above 0.
std::optional<double> rate_for_payment(double AMT, double PMT, double TERM);

// The loan that TERM payments of PMT repay at the annual rate RATE: the
// present value of the payments.
double amount_for_payment(double PMT, double RATE, double TERM);

struct Loan;

// The same two for a loan of any terms (loan_terms.h), on the engine's level
// payment (level_payment: the first payment of equal principal, the one after
// the interest alone): the annual rate, as a fraction, at which the loan's
// payment is `payment` (its own rate not read); 0 when the payment at 0 % is
// it; none when even 0 % asks more, or an argument is not above 0.
std::optional<double> loan_rate_for_payment(const Loan& loan, double payment);

// The amount whose payment is `payment` (the loan's own amount not read).
double loan_amount_for_payment(const Loan& loan, double payment);

}  // namespace formulas
