/*
 * Turns amounts, rates and schedule rows into the scale, labels and positions of a picture. The
 * functions keep no state; the money labels all pass through money_digits, which differs only in
 * the decimals its callers choose. Row and column mapping is whole-number arithmetic, so the two
 * directions round differently.
 */
#include "writers/chart_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace writers {

double nice_top(double max) {
    if (!(max > 0) || !std::isfinite(max)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(max)));
    // The tiny tolerance keeps rounding noise in the product from pushing an exact fit up a step;
    // 3400 has power 1000 and gives 5000.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= max * (1 - 1e-12)) return m * power;
    return 10 * power;
}

std::string money_digits(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string digits = buf;
    const std::size_t point = digits.find('.');
    std::size_t whole = point == std::string::npos ? digits.size() : point;
    // Working leftwards keeps the positions still to come valid: 1234567 gets commas at 4, then 1.
    while (whole > 3) {
        whole -= 3;
        digits.insert(whole, ",");
    }
    // The sign depends on the rounded digits, so -0.004 at two decimals shows "0.00".
    return (value < 0 && digits.find_first_not_of("0.,") != std::string::npos ? "-" : "") + digits;
}

std::string mark_label(double percent) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6f", percent);
    std::string digits = buf;
    while (digits.ends_with('0') && digits.size() - digits.find('.') > 3) digits.pop_back();
    return digits + " %";
}

std::string axis_money(double value, double top) {
    return money_digits(value, top < 10 ? 2 : 0);
}

int step_decimals(double step) {
    for (int d = 0; d <= 6; ++d) {
        const double v = step * std::pow(10.0, d);
        if (std::fabs(v - std::round(v)) <= 1e-9 * std::max(1.0, v))
            return d == 0 ? 0 : std::max(d, 2);
    }
    return 6;
}

std::string tick_money(double value, double step) {
    return money_digits(value, step_decimals(step));
}

std::vector<YearTick> year_ticks(const values::Schedule& schedule, std::size_t most) {
    const auto rows = schedule.rows();
    std::vector<YearTick> years;
    const bool dated = !rows.empty() && rows.front().day != values::kNoDay;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (dated) {
            if (rows[i].day == values::kNoDay) continue;
            const int year = values::row_date(rows[i]).year();
            // Testing i == 0 first keeps rows[i - 1] in range.
            if (i == 0 || values::row_date(rows[i - 1]).year() != year) years.push_back({i, year});
        } else if (i % 12 == 0) {
            years.push_back({i, static_cast<int>(i / 12)});
        }
    }
    // Thirty years from 2024 with `most` 8 reach step 5: 2025 to 2050, six ticks.
    for (int step : {1, 2, 5, 10, 20, 25, 50, 100, 1000}) {
        std::vector<YearTick> ticks;
        for (const YearTick& t : years)
            if (t.year % step == 0) ticks.push_back(t);
        if (ticks.size() <= most) return ticks;
    }
    return {};
}

std::size_t row_of_column(std::size_t col, std::size_t width, std::size_t rows) {
    if (width == 0 || rows == 0) return 0;
    return std::min(rows - 1, col * rows / width);
}

std::size_t column_of_row(std::size_t row, std::size_t width, std::size_t rows) {
    if (rows == 0) return 0;
    // The first column that shows the row.
    return (row * width + rows - 1) / rows;
}

std::size_t picture_width(std::size_t rows, std::size_t most) {
    if (rows == 0 || rows >= most) return most;
    return rows * (most / rows);
}

}  // namespace writers
