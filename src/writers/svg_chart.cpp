#include "writers/svg_chart.h"

#include <algorithm>
#include <functional>

#include "writers/chart_axes.h"
#include "writers/svg_labels.h"
#include "writers/svg_marks.h"

namespace writers {

using namespace svg;

namespace {

// Colours of the series, told apart without colour too by their places.
constexpr const char* kLineColours[] = {"#1f4e79", "#2e75b6", "#5b9bd5", "#70ad47", "#a5a5a5",
                                        "#ffc000", "#ed7d31", "#c00000", "#7030a0"};
constexpr const char* kBalanceColour = "#1f4e79";
constexpr const char* kWithoutColour = "#7f7f7f";
constexpr const char* kPrincipalColour = "#70ad47";
constexpr const char* kInterestColour = "#ed7d31";
constexpr const char* kExtraColour = "#5b9bd5";
constexpr const char* kRateColour = "#c00000";
// A payment more than this many times the usual one is drawn cut off, its
// amount written beside it; the others then stand below this share of the
// axis, clear of that text.
constexpr double kCutOffAbove = 5, kUnderCutOff = 0.8;

// Areas stacked on bars: each row's bar from its x to the next's, from the
// values `low` up to `high`.
std::string bar_area(const std::vector<double>& xs, const std::vector<double>& low,
                     const std::vector<double>& high, const std::function<double(double)>& y_of,
                     const char* fill) {
    Curve pts;
    const auto add = [&pts](double x, double y) {
        if (pts.empty() || pts.back() != std::pair{x, y}) pts.emplace_back(x, y);
    };
    for (std::size_t i = 0; i < high.size(); ++i) {
        add(xs[i], y_of(high[i]));
        add(xs[i + 1], y_of(high[i]));
    }
    for (std::size_t i = low.size(); i-- > 0;) {
        add(xs[i + 1], y_of(low[i]));
        add(xs[i], y_of(low[i]));
    }
    return "<polygon fill=\"" + std::string(fill) + "\" stroke=\"none\" points=\"" + points(pts) +
           "\"/>\n";
}

// The payment the payments' axis is scaled to: the largest, unless some
// stand far above the usual payment (a balloon, a residual paid with the last
// row, a large one-off extra): then the largest of the others, which leaves
// those to be drawn cut off at the axis's top.
double usual_top(const std::vector<double>& bars) {
    if (bars.empty()) return 0;
    std::vector<double> sorted = bars;
    std::sort(sorted.begin(), sorted.end());
    const double usual = sorted[(sorted.size() - 1) / 2];
    double top = 0;
    for (double v : sorted)
        if (v <= kCutOffAbove * usual) top = v;
    return top > 0 ? top : sorted.back();
}

// The bars above the payments' axis top `top`, which reach the plot's top
// edge `y_top`: each broken by a white gap under that edge, and named with
// its payment and amount beside it, left of it where that fits, where the
// name meets no other such bar or name (the others stand lower).
std::string cut_off_bars(const std::vector<double>& xs, const std::vector<double>& bars,
                         double top, double y_top, double left) {
    std::string out;
    std::vector<Rect> named;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i] <= top) continue;
        out += "<rect x=\"" + num(xs[i] - 1) + "\" y=\"" + num(y_top + 6) + "\" width=\"" +
               num(xs[i + 1] - xs[i] + 2) + "\" height=\"3\" fill=\"#ffffff\"/>\n";
        const std::string name =
            "Payment " + std::to_string(i + 1) + ": $ " + money_digits(bars[i], 2);
        const double w = text_width(name);
        for (const double x0 : {xs[i] - 4 - w, xs[i + 1] + 4}) {
            const Rect box{x0 - 2, y_top + 2, x0 + w + 2, y_top + 19};
            bool clear = box.x0 >= left + 2 && box.x1 <= kRight &&
                         std::none_of(named.begin(), named.end(),
                                      [&](const Rect& r) { return r.meets(box); });
            for (std::size_t k = 0; k < bars.size() && clear; ++k)
                clear = k == i || bars[k] <= top || xs[k + 1] <= box.x0 || xs[k] >= box.x1;
            if (!clear) continue;
            named.push_back(box);
            out += text(x0, y_top + 15, name);
            break;
        }
    }
    return out;
}

}  // namespace

std::string schedule_svg(const values::Schedule& schedule, const std::string& title,
                         const values::Schedule* without,
                         const std::vector<RateMark>& rate_changes) {
    std::string out = head(title);
    const auto rows = schedule.rows();
    if (rows.empty()) return out + "</svg>\n";
    const auto other = without ? without->rows() : decltype(rows){};
    const std::size_t n = rows.size(), span = std::max(n, other.size());

    // The balance, from y 60 (top) to 230; the payments, from 290 to 400.
    constexpr double b_top = 60, b_bottom = 230, p_top = 290, p_bottom = 400;
    double b_max = 0, p_max = 0;
    std::vector<double> principal, interest, paid, extra, with_extra;
    for (const auto& r : rows) {
        b_max = std::max(b_max, r.balance);
        principal.push_back(std::max(0.0, r.principal));
        interest.push_back(principal.back() + std::max(0.0, r.interest));
        // What the row took off the balance beyond its principal.
        const double e = r.balance - r.principal - r.end;
        extra.push_back(e >= 0.005 ? e : 0);
        with_extra.push_back(interest.back() + extra.back());
        p_max = std::max(p_max, with_extra.back());
    }
    for (const auto& r : other) b_max = std::max(b_max, r.balance);
    const bool extras = std::any_of(extra.begin(), extra.end(), [](double e) { return e > 0; });
    const double usual = usual_top(with_extra);
    const bool cut_off = usual < p_max;
    const double b_axis = nice_top(b_max),
                 p_axis = cut_off ? nice_top(usual / kUnderCutOff) : nice_top(p_max);
    const double left = plot_left({b_axis, p_axis});
    // The x of the loan after i payments: the plot's left edge before the
    // first, its right edge after the last of the longest schedule.
    std::vector<double> xs;
    for (std::size_t i = 0; i <= span; ++i)
        xs.push_back(left + (kRight - left) * static_cast<double>(i) / static_cast<double>(span));

    out += money_axis(b_axis, b_bottom, b_top, left, "Balance ($)");
    const auto b_y = [&](double v) {
        return b_bottom - (b_bottom - b_top) * std::clamp(v, 0.0, b_axis) / b_axis;
    };
    // Each balance line from the amount to what the last payment leaves.
    const auto balance_curve = [&](const auto& schedule_rows) {
        Curve c{{xs[0], b_y(schedule_rows.front().balance)}};
        for (std::size_t i = 0; i < schedule_rows.size(); ++i)
            c.emplace_back(xs[i + 1], b_y(schedule_rows[i].end));
        return c;
    };
    std::vector<Curve> curves{balance_curve(rows)};
    if (!other.empty()) {
        curves.push_back(balance_curve(other));
        out += "<polyline fill=\"none\" stroke=\"" + std::string(kWithoutColour) +
               "\" stroke-width=\"2\" stroke-dasharray=\"6 4\" points=\"" + points(curves[1]) +
               "\"/>\n";
    }
    out += "<polyline fill=\"none\" stroke=\"" + std::string(kBalanceColour) +
           "\" stroke-width=\"2\" points=\"" + points(curves[0]) + "\"/>\n";
    // The lines' labels clear of both.
    const Rect plot{left, b_top, kRight, b_bottom};
    std::vector<Rect> labels;
    const auto label = [&](const std::string& s, const Curve& own, const char* colour) {
        labels.push_back(place_label(s, own, curves, labels, plot));
        out += text(labels.back().x0, labels.back().y1 - 3, s,
                    "fill=\"" + std::string(colour) + "\" font-weight=\"bold\"");
    };
    if (other.empty()) {
        label("Balance", curves[0], kBalanceColour);
    } else {
        label("With extra payments", curves[0], kBalanceColour);
        label("Without extra payments", curves[1], kWithoutColour);
    }

    // Interest and principal of each payment, and the extra principal, stacked.
    out += money_axis(p_axis, p_bottom, p_top, left, "Payment ($)");
    const std::function<double(double)> p_y = [&](double v) {
        return p_bottom - (p_bottom - p_top) * std::clamp(v, 0.0, p_axis) / p_axis;
    };
    const std::vector<double> zero(n, 0.0);
    out += bar_area(xs, zero, principal, p_y, kPrincipalColour);
    out += bar_area(xs, principal, interest, p_y, kInterestColour);
    if (extras) out += bar_area(xs, interest, with_extra, p_y, kExtraColour);
    if (cut_off) out += cut_off_bars(xs, with_extra, p_axis, p_top, left);
    // The key right-aligned over the payments.
    std::vector<std::pair<std::string, const char*>> key = {{"Principal", kPrincipalColour},
                                                            {"Interest", kInterestColour}};
    if (extras) key.emplace_back("Extra principal", kExtraColour);
    double x = kRight;
    for (auto k = key.rbegin(); k != key.rend(); ++k) x -= 14 + text_width(k->first) + 16;
    for (const auto& [name, colour] : key) {
        x += 16;
        out += "<rect x=\"" + num(x) + "\" y=\"268\" width=\"10\" height=\"10\" fill=\"" + colour +
               "\"/>\n" + text(x + 14, 277, name);
        x += 14 + text_width(name);
    }

    // The years along the bottom of both plots, at the first payment of each,
    // none so close to the one before that their labels would meet (a first
    // year of a payment or two gives way to the next).
    const values::Schedule& longest = !other.empty() && other.size() > n ? *without : schedule;
    std::vector<std::pair<double, int>> ticks;
    for (const YearTick& tick : year_ticks(longest, 12)) {
        const double tx = xs[tick.row];
        if (!ticks.empty() && tx - ticks.back().first < text_width("0000") + 10) {
            if (ticks.size() == 1) ticks.back() = {tx, tick.year};
            continue;
        }
        ticks.emplace_back(tx, tick.year);
    }
    for (const auto& [tx, year] : ticks) {
        out += line(tx, b_top, tx, b_bottom, "#eeeeee") +
               line(tx, p_bottom, tx, p_bottom + 4, "#000000");
        out += text(tx, p_bottom + 18, std::to_string(year), "text-anchor=\"middle\"");
    }
    out += text((left + kRight) / 2, 440, "Year", "text-anchor=\"middle\"");

    // The rate changes: a dashed line where each one's row begins, its rate
    // over the balance (a label that would meet the one before is left off).
    double free_from = 0;
    for (const RateMark& mark : rate_changes) {
        if (mark.row >= n) continue;
        const double mx = xs[mark.row];
        for (const auto& [y0, y1] : {std::pair{b_top, b_bottom}, std::pair{p_top, p_bottom}})
            out += "<line x1=\"" + num(mx) + "\" y1=\"" + num(y0) + "\" x2=\"" + num(mx) +
                   "\" y2=\"" + num(y1) + "\" stroke=\"" + kRateColour +
                   "\" stroke-dasharray=\"4 3\"/>\n";
        const std::string rate = mark_label(mark.percent);
        const double x0 = std::min(mx - text_width(rate, 11) / 2, kRight - text_width(rate, 11));
        if (x0 < free_from) continue;
        out += text(x0, b_top - 6, rate,
                    "fill=\"" + std::string(kRateColour) + "\" font-size=\"11\"");
        free_from = x0 + text_width(rate, 11) + 6;
    }
    return out + "</svg>\n";
}

std::string grid_svg(const values::Table& grid, const std::vector<double>& rates,
                     const std::string& title) {
    std::string out = head(title);
    if (grid.empty()) return out + "</svg>\n";
    constexpr double top = 60, bottom = 390;
    double a_min = number_of(grid.front().empty() ? values::Value{} : grid.front()[0]);
    double a_max = a_min, p_max = 0;
    for (const auto& row : grid) {
        if (row.empty()) continue;
        a_min = std::min(a_min, number_of(row[0]));
        a_max = std::max(a_max, number_of(row[0]));
        for (std::size_t k = 1; k < row.size(); ++k) p_max = std::max(p_max, number_of(row[k]));
    }
    const double p_axis = nice_top(p_max);
    const double left = plot_left({p_axis});
    // The lines' labels stand right of the plot, so it ends short of kRight.
    constexpr double right = kRight - 60;
    const auto x_of = [&](double a) {
        return a_max > a_min ? left + (right - left) * (a - a_min) / (a_max - a_min)
                             : (left + right) / 2;
    };
    const auto y_of = [&](double p) {
        return bottom - (bottom - top) * std::clamp(p, 0.0, p_axis) / p_axis;
    };
    out += money_axis(p_axis, bottom, top, left, "Payment ($)");
    // The amounts under their ticks: each on the first of two lines where it
    // stays clear of the amounts before it, or left out; the same amount
    // (where the lowest meet at zero) once.
    double ends[2] = {-1e9, -1e9};
    bool second_line = false;
    std::string last;
    for (const values::Row& row : grid) {
        if (row.empty()) continue;
        const double x = x_of(number_of(row[0]));
        out += line(x, bottom, x, bottom + 4, "#000000");
        const std::string amount = axis_money(number_of(row[0]), a_max);
        if (amount == last) continue;
        last = amount;
        const double half = text_width(amount) / 2;
        for (int k = 0; k < 2; ++k) {
            if (x - half < ends[k] + 8) continue;
            out += text(x, bottom + (k == 0 ? 18 : 32), amount, "text-anchor=\"middle\"");
            ends[k] = x + half;
            second_line = second_line || k == 1;
            break;
        }
    }
    out += text((left + right) / 2, second_line ? 444 : 430, "Loan amount ($)",
                "text-anchor=\"middle\"");
    // Each rate's line, and its label at the line's end, the labels moved
    // apart where the lines end close together.
    struct Label {
        double y;
        std::size_t k;
    };
    std::vector<Label> labels;
    for (std::size_t k = 1; k <= rates.size(); ++k) {
        std::vector<std::pair<double, double>> pts;
        for (const auto& row : grid)
            if (k < row.size()) pts.emplace_back(x_of(number_of(row[0])), y_of(number_of(row[k])));
        if (pts.empty()) continue;
        const char* colour = kLineColours[(k - 1) % std::size(kLineColours)];
        out += "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
               "\" stroke-width=\"2\" points=\"" + points(pts) + "\"/>\n";
        labels.push_back({pts.back().second + 4, k});
    }
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) {
        return a.y > b.y || (a.y == b.y && a.k < b.k);
    });
    double at_lines = 0, moved = 0;
    for (const Label& l : labels) at_lines += l.y;
    for (std::size_t i = 1; i < labels.size(); ++i)
        labels[i].y = std::min(labels[i].y, labels[i - 1].y - 13);
    // The run of labels centred on the ends of the lines...
    for (const Label& l : labels) moved += l.y;
    if (!labels.empty())
        for (Label& l : labels) l.y += (at_lines - moved) / static_cast<double>(labels.size());
    // ...not below the plot...
    if (!labels.empty() && labels.front().y > bottom) {
        labels.front().y = bottom;
        for (std::size_t i = 1; i < labels.size(); ++i)
            labels[i].y = std::min(labels[i].y, labels[i - 1].y - 13);
    }
    // ...and not up into the title: the highest stands under it, the others
    // below.
    if (!labels.empty() && labels.back().y < 48) {
        labels.back().y = 48;
        for (std::size_t i = labels.size() - 1; i-- > 0;)
            labels[i].y = std::max(labels[i].y, labels[i + 1].y + 13);
    }
    for (const Label& l : labels) {
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.2f %%", rates[l.k - 1]);
        out +=
            text(right + 6, l.y, rate,
                 "fill=\"" + std::string(kLineColours[(l.k - 1) % std::size(kLineColours)]) + "\"");
    }
    return out + "</svg>\n";
}

}  // namespace writers
