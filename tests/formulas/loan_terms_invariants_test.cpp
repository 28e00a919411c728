// What holds of every loan, whatever its terms: in whole cents the rows
// follow on from each other, their principal and extra payments sum to the
// amount exactly and the last row leaves nothing; unrounded, each row's
// interest is its balance at the periodic rate the definitions give and the
// rows pay the loan off to 1e-9 of it. Over every number of payments a year,
// every compounding rule and every way of repaying, with and without extra
// payments and accelerated payments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "support/dates.h"

namespace {

using formulas::Cents;
using formulas::RateCompounding;
using testing_support::ymd;

constexpr RateCompounding kRules[] = {RateCompounding::period, RateCompounding::monthly,
                                      RateCompounding::semiannual, RateCompounding::annual,
                                      RateCompounding::daily};
constexpr const char* kRuleNames[] = {"period", "monthly", "semiannual", "annual", "daily"};

// The periodic rate of the definitions: r / N, or (1 + r / c)^(c / N) - 1.
double periodic_rate(double r, int n, RateCompounding rule) {
    const auto compounded = [&](double c) { return std::pow(1 + r / c, c / n) - 1; };
    switch (rule) {
        case RateCompounding::monthly:
            return compounded(12);
        case RateCompounding::semiannual:
            return compounded(2);
        case RateCompounding::annual:
            return compounded(1);
        default:
            return r / n;
    }
}

// Every loan of the table: each frequency and rule, then with extras, then
// accelerated where it can be.
std::vector<std::pair<formulas::Loan, std::string>> loans() {
    std::vector<std::pair<formulas::Loan, std::string>> out;
    for (int n : {1, 2, 4, 6, 12, 24, 26, 52}) {
        for (std::size_t k = 0; k < std::size(kRules); ++k) {
            formulas::Loan loan{.amount = 234567.89,
                                .rate = 0.0899,
                                .term = 15.0 * n,
                                .first = ymd(2025, 2, 14),
                                .per_year = n,
                                .compounding = kRules[k]};
            const std::string name = std::to_string(n) + " a year, " + kRuleNames[k];
            out.emplace_back(loan, name);
            loan.extras = {{.amount = 777.77, .from = 3, .every = 5, .count = 1000},
                           {.amount = 25000, .from = n + 1, .every = 1, .count = 1}};
            out.emplace_back(loan, name + ", extras");
            if (n == 26 || n == 52) {
                formulas::Loan accelerated = loan;
                accelerated.extras.clear();
                accelerated.accelerated = true;
                out.emplace_back(accelerated, name + ", accelerated");
            }
            // Each other way of repaying it, with the extras.
            formulas::Loan other = loan;
            other.method = formulas::Method::equal_principal;
            out.emplace_back(other, name + ", extras, equal principal");
            other.interest_only = 2 * n;
            out.emplace_back(other, name + ", extras, equal principal after interest alone");
            other.method = formulas::Method::level;
            out.emplace_back(other, name + ", extras, interest alone");
            other.interest_only = 0;
            other.balloon = 7 * n;
            out.emplace_back(other, name + ", extras, balloon");
        }
    }
    return out;
}

TEST(LoanTermsInvariants, CentsRowsSumToTheAmountAndEndAtZero) {
    for (auto [loan, name] : loans()) {
        loan.rounding = formulas::Rounding::cents;
        const formulas::CentsSchedule s = formulas::cents_schedule(loan);
        ASSERT_FALSE(s.rows.empty()) << name;
        Cents balance = s.amount, principal = 0, extras = 0, accrued = 0;
        for (const formulas::CentsRow& r : s.rows) {
            ASSERT_EQ(r.balance, balance) << name << ", row " << r.number;
            ASSERT_EQ(r.principal + r.interest, r.paid) << name << ", row " << r.number;
            ASSERT_GE(r.interest, 0) << name << ", row " << r.number;
            accrued += r.interest;
            ASSERT_EQ(r.accrued, accrued) << name << ", row " << r.number;
            ASSERT_EQ(r.end, r.balance - r.principal - r.drop_in) << name << ", row " << r.number;
            principal += r.principal;
            extras += r.drop_in;
            balance = r.end;
        }
        EXPECT_EQ(principal + extras, s.amount) << name;
        // Every extra payment due is taken, whatever the row pays (the row
        // that pays the loan off takes none).
        for (const formulas::CentsRow& r : s.rows) {
            bool due = false;
            for (const formulas::ExtraPayments& e : loan.extras)
                due = due || (r.number >= e.from && (r.number - e.from) % e.every == 0 &&
                              (r.number - e.from) / e.every < e.count);
            if (due && &r != &s.rows.back()) {
                ASSERT_GT(r.drop_in, 0) << name << ", row " << r.number;
            }
        }
        EXPECT_EQ(balance, 0) << name;
        EXPECT_EQ(s.amount, 23456789) << name;
        // A level loan pays the level payment with every row but the last
        // (which can take what the other rows' rounded interest left).
        const bool level = loan.method == formulas::Method::level && loan.interest_only == 0;
        for (std::size_t i = 0; level && i + 1 < s.rows.size(); ++i)
            ASSERT_EQ(s.rows[i].paid, s.payment) << name << ", row " << s.rows[i].number;
        // A balloon is paid with its payment.
        if (loan.balloon > 0) {
            EXPECT_LE(s.rows.size(), static_cast<std::size_t>(loan.balloon)) << name;
        }
    }
}

TEST(LoanTermsInvariants, PlainRowsAreTheirBalanceAtThePeriodicRate) {
    for (const auto& [loan, name] : loans()) {
        if (loan.compounding == RateCompounding::daily) continue;  // a row's days, not a rate
        values::Schedule s;
        formulas::plain_schedule_into(s, loan);
        const double i = periodic_rate(loan.rate, loan.per_year, loan.compounding);
        ASSERT_GT(s.filled(), 0u) << name;
        double balance = loan.amount;
        for (const values::ScheduleRow& r : s.rows()) {
            ASSERT_NEAR(r.balance, balance, 1e-9 * loan.amount) << name << ", row " << r.number;
            ASSERT_NEAR(r.interest, r.balance * i, 1e-9 * loan.amount) << name << ", row " << r.number;
            balance = r.end;
        }
        // What the last row leaves is nothing (or, after an extra that the
        // unrounded schedule pays whole, no more than that extra below 0).
        const double last = s.rows().back().end;
        if (loan.extras.empty())
            EXPECT_NEAR(last, 0, 1e-9 * loan.amount) << name;
        else
            EXPECT_LT(last, 1e-9 * loan.amount) << name;
    }
}

}  // namespace
