#pragma once

#include <cstdint>

// When a schedule's rows have paid the loan off. Unrounded, what a row
// leaves is rarely an exact 0: the arithmetic leaves a trace of a fraction
// of a cent above or below it. Below half a cent the balance prints as 0.00,
// so the loan is paid: one more row would repay 0.00. In whole cents, at 0 or
// below. A balance that is not a number is not paid off.
namespace values {

// The least unrounded balance still owed: half a cent.
inline constexpr double kLeastOwed = 0.005;
// The same as a spreadsheet formula's number.
inline constexpr const char* kLeastOwedText = "0.005";

constexpr bool paid_off(double left) {
    return left < kLeastOwed;
}
constexpr bool paid_off(std::int64_t cents_left) {
    return cents_left <= 0;
}

}  // namespace values
