#pragma once

// What a schedule's payment came to where it may fall short: a payment kept
// through rate changes, or any payment of interest counted by the day, whose
// rows stop before the first payment that does not cover its row's interest
// (the balance would grow without end), and a kept payment that has not paid
// the loan off by the last payment of 75 years. The run that makes the rows
// records it; none of it for the other loans.
namespace formulas {

struct PaymentCoverage {
    long uncovered = 0;   // the payment number, 0 for none
    bool unpaid = false;  // not paid off by the last payment of 75 years

    bool covered() const { return uncovered == 0 && !unpaid; }
};

}  // namespace formulas
