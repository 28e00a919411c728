// Where a schedule's rate changes, its pictures say so: the text chart marks
// the row's column under the balance's years with the new rate, the SVG draws
// a dashed line across both plots there, labelled with the rate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "writers/chart_axes.h"
#include "writers/svg_chart.h"
#include "writers/text_chart.h"

namespace {

using ::testing::HasSubstr;

// 120 monthly rows of a loan of 10,000 paid off in a straight line, from
// January 2025.
values::Schedule straight_line() {
    values::Schedule s;
    s.reset(120);
    const std::int32_t first = 20089;  // 2025-01-01
    for (int k = 0; k < 120; ++k) {
        const double balance = 10000.0 * (120 - k) / 120;
        s.push({.balance = balance,
                .principal = 10000.0 / 120,
                .interest = balance * 0.005,
                .accrued = 0,
                .end = balance - 10000.0 / 120,
                .day = first + 30 * k,
                .number = k + 1});
    }
    return s;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(RateMarks, LabelsKeepTheRatesDigits) {
    EXPECT_EQ(writers::mark_label(7.25), "7.25 %");
    EXPECT_EQ(writers::mark_label(6), "6.00 %");
    EXPECT_EQ(writers::mark_label(6.375), "6.375 %");
    EXPECT_EQ(writers::mark_label(0.000001), "0.000001 %");
}

TEST(RateMarks, TheTextChartMarksEachChangeUnderTheYears) {
    const values::Schedule s = straight_line();
    const std::string plain = writers::text_chart(s, false);
    const std::string marked = writers::text_chart(s, false, {{30, 7.25}, {31, 8}, {90, 6.5}});
    const auto l = lines(marked);
    // Under the years of the balance: 120 rows over 72 columns, after the
    // labels' 6 columns and 2 more.
    std::size_t at = 1;  // after the heading
    while (at < l.size() && l[at].find('^') == std::string::npos) ++at;
    ASSERT_LT(at, l.size()) << marked;
    EXPECT_THAT(l[0], HasSubstr("(^ the rate changes)"));
    const std::string& m = l[at];
    const std::size_t width = 72, lw = 6;
    const auto col = [&](std::size_t row) { return lw + 2 + writers::column_of_row(row, width, 120); };
    EXPECT_EQ(m[col(30)], '^');
    // The next mark stands one column on: no room for the first one's rate.
    EXPECT_EQ(m.substr(col(30), 2), "^^");
    EXPECT_EQ(m.substr(col(31), 7), "^8.00 %");
    EXPECT_EQ(m.substr(col(90), 7), "^6.50 %");
    for (const auto& line : l) EXPECT_LE(line.size(), 80u);
    // The line stands under the years, and the rest is as before.
    EXPECT_NE(l[at - 1].find("2027"), std::string::npos);
    std::string without = marked;
    without.erase(without.find(m + "\n"), m.size() + 1);
    without.replace(without.find(" (^ the rate changes)"), 21, "");
    EXPECT_EQ(without, plain);
}

TEST(RateMarks, TheSvgDrawsADashedLineAcrossBothPlots) {
    const values::Schedule s = straight_line();
    const std::string svg = writers::schedule_svg(s, "t", nullptr, {{60, 9.125}});
    EXPECT_THAT(svg, HasSubstr(">9.125 %</text>"));
    std::size_t dashed = 0;
    for (std::size_t at = 0; (at = svg.find("stroke-dasharray=\"4 3\"", at)) != std::string::npos;
         ++at)
        ++dashed;
    EXPECT_EQ(dashed, 2u);
    // Without changes there is none.
    EXPECT_THAT(writers::schedule_svg(s, "t"), ::testing::Not(HasSubstr("stroke-dasharray=\"4 3\"")));
}

}  // namespace
