#pragma once

#include <optional>

// The unknowns a borrower asks for besides the payment: the rate that a
// payment implies, the loan that a payment affords and the annual percentage
// rate of a loan with fees. Monthly periods, as PMTAMT's callers use; rates
// in and out are annual percentages (8.5 for 8.5 %).
namespace loan {

// The nominal annual rate at which TERM payments of PMT repay AMT: the rate
// of PV_VAL solved, to within 1e-12 of itself. None when no positive rate does
// it (PMT x TERM no more than AMT) or an argument is not above 0.
std::optional<double> rate_for_payment(double AMT, double PMT, double TERM);

// The loan that TERM payments of PMT repay at the annual rate RATE: the
// present value of the payments.
double amount_for_payment(double PMT, double RATE, double TERM);

// The annual percentage rate and the finance charge of a loan of AMT with
// FEES taken from it: the actuarial rate at which the payments repay the
// amount financed, AMT - FEES, and what they cost beyond it.
struct Apr {
    double apr = 0;             // annual, in percent
    double amount_financed = 0; // AMT - FEES
    double finance_charge = 0;  // PMT x TERM - amount financed
};
// None when FEES is not below AMT or the payments do not exceed the amount
// financed.
std::optional<Apr> annual_percentage_rate(double AMT, double FEES, double PMT, double TERM);

}  // namespace loan
