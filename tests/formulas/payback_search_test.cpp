#include "formulas/payback_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "formulas/formulas.h"

namespace {

struct Case {
    double amount, rate, payment;
    int term;
    std::vector<int> progress;
};

std::vector<int> every_fifty(int last) {
    std::vector<int> v;
    for (int n = 50; n <= last; n += 50) v.push_back(n);
    return v;
}

TEST(PaybackSearch, ShortestTermThatThePaymentCovers) {
    const Case cases[] = {
        // One period costs 10,100 (and a hair): 10,101 covers it, 10,099 needs two.
        {10000, 0.12, 10101, 1, {}},
        {10000, 0.12, 10099, 2, {}},
        // The level payment is 1,001.51 for 215 periods and 999.84 for 216.
        {100000, 0.10, 1000, 216, every_fifty(200)},
        // A payback between 600 and 659 periods.
        {100000, 0.12, 1002, 625, every_fifty(600)},
        // Just above the monthly interest: still above every payment below 660.
        {100000, 0.12, 1001, 660, every_fifty(650)},
        // Exactly the monthly interest never pays the loan back.
        {100000, 0.12, 1000, 660, every_fifty(650)},
        {100000, 0.12, 1, 660, every_fifty(650)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << " paying " << c.payment);
        std::vector<int> seen;
        EXPECT_EQ(formulas::payback_search(c.amount, c.rate, c.payment,
                                           [&seen](int n) { seen.push_back(n); }),
                  c.term);
        EXPECT_EQ(seen, c.progress);
    }
    EXPECT_GT(formulas::PMTAMT(100000, 0.10, 215), 1000);
    EXPECT_LE(formulas::PMTAMT(100000, 0.10, 216), 1000);
}

// A payment equal to a term's level payment is paid back in that term; the
// progress for a term of 50 comes before the term is tried.
TEST(PaybackSearch, APaymentEqualToTheLevelPaymentStopsAtItsTerm) {
    for (int term : {1, 24, 49, 50, 51, 659}) {
        std::vector<int> seen;
        EXPECT_EQ(formulas::payback_search(25000, 0.075, formulas::PMTAMT(25000, 0.075, term),
                                           [&seen](int n) { seen.push_back(n); }),
                  term);
        EXPECT_EQ(seen, every_fifty(term)) << term;
    }
}

TEST(PaybackSearch, WorksWithoutAProgressCallback) {
    EXPECT_EQ(formulas::payback_search(100000, 0.10, 1000), 216);
    EXPECT_EQ(formulas::payback_search(100000, 0.12, 1000), formulas::kPaybackLimit);
}

}  // namespace
