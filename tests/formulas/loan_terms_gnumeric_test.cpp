// The loans' terms against Gnumeric's financial functions, worked out by its
// converter when it is installed: the level payment (PMT) and each row's
// interest and principal (IPMT, PPMT) at every number of payments a year and
// every rule of compounding (EFFECT and NOMINAL giving the periodic rate),
// and the payments after interest alone and a balloon (PMT, FV).
// The engine's unrounded rows are held to Gnumeric's to 1e-9 of themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "support/dates.h"
#include "support/gnumeric_formulas.h"

namespace {

using testing_support::ymd;

// A number as a formula takes it, every digit kept.
std::string exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// One loan and the rows of it that are checked.
struct Checked {
    formulas::Loan loan;
    std::string rate;   // the periodic rate, as a formula of Gnumeric's
    std::string terms;  // what is checked, for the failure's message
};

void expect_near(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << what;
}

TEST(LoanTermsGnumeric, PaymentInterestAndPrincipalAtEveryFrequency) {
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    // The rate compounded c times a year, as Gnumeric states the periodic
    // rate of N payments a year: NOMINAL(EFFECT(r, c), N) / N.
    const struct {
        formulas::RateCompounding rule;
        const char* word;
        int times;  // a year; 0: at the rate / N
    } rules[] = {{formulas::RateCompounding::period, "period", 0},
                 {formulas::RateCompounding::monthly, "monthly", 12},
                 {formulas::RateCompounding::semiannual, "semiannual", 2},
                 {formulas::RateCompounding::annual, "annual", 1}};
    std::vector<Checked> loans;
    for (const auto& rule : rules) {
        for (int n : {1, 2, 4, 6, 12, 24, 26, 52}) {
            const std::string per = std::to_string(n);
            // Ten years of payments at a rate with a long fraction.
            loans.push_back(
                {.loan = {.amount = 187654.32,
                          .rate = 0.07125,
                          .term = 10.0 * n,
                          .first = ymd(2025, 1, 10),
                          .per_year = n,
                          .compounding = rule.rule},
                 .rate = rule.times == 0 ? "0.07125/" + per
                                         : "NOMINAL(EFFECT(0.07125," + std::to_string(rule.times) +
                                               ")," + per + ")/" + per,
                 .terms = "--per-year " + per + " --compounding " + rule.word});
        }
    }
    std::vector<std::string> formulas;
    // Per loan: PMT, then IPMT and PPMT of the rows checked.
    const auto rows_checked = [](const formulas::Loan& loan) {
        const int n = static_cast<int>(loan.term);
        return std::vector<int>{1, 2, n / 3, n / 2 + 1, n - 1, n};
    };
    for (const Checked& c : loans) {
        const std::string nper = exact(c.loan.term), pv = exact(-c.loan.amount);
        formulas.push_back("=PMT(" + c.rate + "," + nper + "," + pv + ")");
        for (int k : rows_checked(c.loan)) {
            const std::string args = c.rate + "," + std::to_string(k) + "," + nper + "," + pv + ")";
            formulas.push_back("=IPMT(" + args);
            formulas.push_back("=PPMT(" + args);
        }
    }
    // Accelerated: the monthly PMT over the same years / 2 or / 4, and as
    // many rows as NPER gives at the periodic rate, the last one partial.
    const std::vector<int> accelerated = {26, 52};
    for (int n : accelerated) {
        const std::string pmt = "PMT(0.07125/12,360,-187654.32)/" + std::to_string(n / 13);
        formulas.push_back("=" + pmt);
        formulas.push_back("=NPER(0.07125/" + std::to_string(n) + ",-" + pmt + ",187654.32)");
    }
    const auto values = testing_support::gnumeric_values(formulas);
    ASSERT_TRUE(values) << "Gnumeric did not work the formulas out";
    std::size_t at = 0;
    for (const Checked& c : loans) {
        values::Schedule s;
        formulas::plain_schedule_into(s, c.loan);
        ASSERT_EQ(s.filled(), static_cast<std::size_t>(c.loan.term)) << c.terms;
        expect_near(formulas::level_payment(c.loan), (*values)[at++], c.terms + ": PMT");
        for (int k : rows_checked(c.loan)) {
            const values::ScheduleRow& row = s.rows()[static_cast<std::size_t>(k - 1)];
            const std::string what = c.terms + ", row " + std::to_string(k);
            expect_near(row.interest, (*values)[at++], what + ": IPMT");
            expect_near(row.principal, (*values)[at++], what + ": PPMT");
        }
    }
    for (int n : accelerated) {
        const formulas::Loan loan{.amount = 187654.32,
                                  .rate = 0.07125,
                                  .term = 30.0 * n,
                                  .per_year = n,
                                  .accelerated = true};
        const std::string what = "--per-year " + std::to_string(n) + " --accelerated";
        expect_near(formulas::level_payment(loan), (*values)[at++], what + ": PMT");
        values::Schedule s;
        formulas::plain_schedule_into(s, loan);
        EXPECT_EQ(static_cast<double>(s.filled()), std::ceil((*values)[at++])) << what << ": NPER";
    }
}

// Interest alone for the first year, then PMT over the payments left; a
// balloon after three years of the whole term's PMT, its payment the balance
// FV leaves and that row's interest.
TEST(LoanTermsGnumeric, InterestOnlyAndBalloonAtEveryFrequency) {
    if (!testing_support::have_ssconvert()) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    const std::vector<int> frequencies = {1, 2, 4, 6, 12, 24, 26, 52};
    std::vector<std::string> formulas;
    for (int n : frequencies) {
        const std::string i = "0.0655/" + std::to_string(n), term = std::to_string(10 * n);
        formulas.push_back("=PMT(" + i + "," + std::to_string(9 * n) + ",-98765.43)");
        const std::string pmt = "PMT(" + i + "," + term + ",-98765.43)";
        formulas.push_back("=-FV(" + i + "," + std::to_string(3 * n - 1) + ",-" + pmt +
                           ",98765.43)*(1+" + i + ")");
    }
    const auto values = testing_support::gnumeric_values(formulas);
    ASSERT_TRUE(values) << "Gnumeric did not work the formulas out";
    std::size_t at = 0;
    for (int n : frequencies) {
        const std::string what = "--per-year " + std::to_string(n);
        formulas::Loan loan{.amount = 98765.43, .rate = 0.0655, .term = 10.0 * n, .per_year = n,
                            .interest_only = n};
        values::Schedule s;
        formulas::plain_schedule_into(s, loan);
        ASSERT_EQ(s.filled(), static_cast<std::size_t>(10 * n)) << what;
        const values::ScheduleRow& after = s.rows()[static_cast<std::size_t>(n)];
        expect_near(s.rows()[0].principal, 0, what + " --interest-only: row 1");
        expect_near(after.principal + after.interest, (*values)[at++],
                    what + " --interest-only: PMT after");
        loan.interest_only = 0;
        loan.balloon = 3 * n;
        formulas::plain_schedule_into(s, loan);
        ASSERT_EQ(s.filled(), static_cast<std::size_t>(3 * n)) << what;
        const values::ScheduleRow& last = s.rows().back();
        expect_near(last.principal + last.interest, (*values)[at++], what + " --balloon: FV");
        expect_near(last.end, 0, what + " --balloon: paid off");
    }
}

}  // namespace
