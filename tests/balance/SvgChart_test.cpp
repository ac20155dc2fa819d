/*
 * Pins down how the chart turns numbers into text, tick marks, pixel positions and markup.
 * Expected values are worked out by hand from small inputs, so a change in rounding, step choice
 * or margins shows up as a wrong figure. An axis needs its range set before a value is placed on
 * it, and setting it again replaces the old one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "balance/SvgChart.h"

using Balance::SvgChart;

TEST(SvgChart, AmountsReadAtAGlance) {
    struct Case {
        double value;
        const char* shown;
    };
    // One decimal is kept below ten units and dropped above: 1234 gives 1.2k, 56789 gives 57k.
    const Case cases[] = {{0, "0"},         {0.25, "0.25"}, {7.5, "7.5"},       {42, "42"},  {950, "950"}, {1000, "1k"},
                          {1234, "1.2k"},   {56789, "57k"}, {3.4e6, "3.4M"},    {5.6e9, "5.6B"}, {-2500, "-2.5k"}, {1e21, "1000Q"}};
    for (const Case& c : cases) EXPECT_EQ(Balance::ShortAmount(c.value), c.shown) << c.value;
    EXPECT_EQ(Balance::Number(16.6833, 1), "16.7");
    EXPECT_EQ(Balance::Number(20.0, 1), "20");
    // Rounding gives a negative zero, which must print without its sign.
    EXPECT_EQ(Balance::Number(-0.01, 1), "0");
}

TEST(SvgChart, TicksAreRoundAndCoverTheRange) {
    struct Case {
        double lo, hi;
        std::vector<double> ticks;
    };
    // Ticks stay inside the range: 0..131 steps by 50 and stops at 100.
    const Case cases[] = {{0, 21, {0, 5, 10, 15, 20}},
                          {0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}},
                          {0, 131, {0, 50, 100}},
                          {10, 20, {10, 12, 14, 16, 18, 20}}};
    for (const Case& c : cases) {
        const auto ticks = SvgChart::Ticks(c.lo, c.hi);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.lo << ".." << c.hi;
        for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
    }
}

TEST(SvgChart, PlacesValuesOnLinearAndLogarithmicAxes) {
    SvgChart chart("c", {200, 100, 20, 10, 10, 20});  // plot 20..190 across, 10..80 down
    chart.XRange(0, 10);
    chart.YRange(0, 100);
    EXPECT_DOUBLE_EQ(chart.X(0), 20);
    EXPECT_DOUBLE_EQ(chart.X(10), 190);
    EXPECT_DOUBLE_EQ(chart.Y(0), 80);
    EXPECT_DOUBLE_EQ(chart.Y(50), 45);
    chart.YRange(3, 4000, true);  // widened to whole powers of ten: 1..10000
    EXPECT_DOUBLE_EQ(chart.Y(1), 80);
    // 100 is two of four decades up, so 80 - 70 * 2/4 = 45.
    EXPECT_DOUBLE_EQ(chart.Y(100), 45);
    EXPECT_DOUBLE_EQ(chart.Y(0), 80);  // nothing falls off the bottom
    EXPECT_DOUBLE_EQ(chart.Y(10000), 10);
}

TEST(SvgChart, TextIsEscapedInTheMarkup) {
    SvgChart chart("c");
    chart.Heading("Tom & <Jerry>");
    chart.Dot(0, 0, 3, {}, "seed \"1\"");
    const std::string svg = chart.Svg();
    EXPECT_NE(svg.find("Tom &amp; &lt;Jerry&gt;"), std::string::npos);
    EXPECT_NE(svg.find("<title>seed &quot;1&quot;</title>"), std::string::npos);
    EXPECT_EQ(svg.find("<Jerry>"), std::string::npos);
}
