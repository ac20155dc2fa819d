/*
 * Checks the median, low, high and count of unsorted seeds: {4, 1, 3, 2} has middles 2 and 3,
 * giving 2.5.
 */
#include <gtest/gtest.h>

#include "balance/BalanceSummary.h"

TEST(BalanceSummary, SpreadOfSeedsTakesTheMiddleOfAnEvenCount) {
    const Balance::Spread odd = Balance::SpreadOf({5, 1, 3});
    EXPECT_EQ(odd.median, 3);
    const Balance::Spread even = Balance::SpreadOf({4, 1, 3, 2});
    EXPECT_EQ(even.median, 2.5);
    EXPECT_EQ(even.low, 1);
    EXPECT_EQ(even.high, 4);
    EXPECT_EQ(Balance::SpreadOf({}).count, 0u);
}
