#include "writers/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "writers/chart_axes.h"

namespace writers {

namespace {

constexpr double kWidth = 800;
constexpr double kLeft = 90, kRight = 770;  // the plots' x range

// Colours of the series, told apart without colour too by their places.
constexpr const char* kLineColours[] = {"#1f4e79", "#2e75b6", "#5b9bd5", "#70ad47", "#a5a5a5",
                                        "#ffc000", "#ed7d31", "#c00000", "#7030a0"};

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control characters have no place in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

std::string text(double x, double y, const std::string& s, const std::string& attrs = {}) {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\"" + (attrs.empty() ? "" : " " + attrs) +
           ">" + escaped(s) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const std::string& stroke) {
    return "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
           num(y2) + "\" stroke=\"" + stroke + "\"/>\n";
}

std::string head(const std::string& title) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"800\" "
           "height=\"450\" viewBox=\"0 0 800 450\" font-family=\"sans-serif\" "
           "font-size=\"12\">\n<title>" +
           escaped(title) +
           "</title>\n<rect x=\"0\" y=\"0\" width=\"800\" height=\"450\" fill=\"#ffffff\"/>\n" +
           text(kWidth / 2, 26, title, "text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"");
}

// A money axis from 0 to `top` over the plot rows y0 (bottom) to y1 (top),
// with grid lines and its name turned up the left.
std::string money_axis(double top, double y0, double y1, const std::string& name) {
    std::string out;
    for (int k = 0; k <= 4; ++k) {
        const double y = y0 - (y0 - y1) * k / 4;
        out += line(kLeft, y, kRight, y, k == 0 ? "#000000" : "#dddddd");
        out += text(kLeft - 6, y + 4, axis_money(top * k / 4, top), "text-anchor=\"end\"");
    }
    out += line(kLeft, y0, kLeft, y1, "#000000");
    const double mid = (y0 + y1) / 2;
    out += text(18, mid, name,
                "text-anchor=\"middle\" transform=\"rotate(-90 18 " + num(mid) + ")\"");
    return out;
}

std::string points(const std::vector<std::pair<double, double>>& pts) {
    std::string out;
    for (const auto& [x, y] : pts) out += (out.empty() ? "" : " ") + num(x) + "," + num(y);
    return out;
}

double number_of(const values::Value& v) {
    const auto* n = std::get_if<double>(&v);
    return n && std::isfinite(*n) ? *n : 0;
}

}  // namespace

std::string schedule_svg(const values::Schedule& schedule, const std::string& title) {
    std::string out = head(title);
    const auto rows = schedule.rows();
    if (rows.empty()) return out + "</svg>\n";
    const std::size_t n = rows.size();
    // The x of row i: the rows spread over the plot, the first at its left edge.
    const auto x_of = [n](double i) {
        return n == 1 ? kLeft : kLeft + (kRight - kLeft) * i / static_cast<double>(n - 1);
    };

    // The balance, from y 60 (top) to 230.
    constexpr double b_top = 60, b_bottom = 230;
    double b_max = 0, p_max = 0;
    for (const auto& r : rows) {
        b_max = std::max(b_max, r.balance);
        p_max = std::max(p_max, std::max(0.0, r.principal) + std::max(0.0, r.interest));
    }
    const double b_axis = nice_top(b_max);
    out += money_axis(b_axis, b_bottom, b_top, "Balance ($)");
    std::vector<std::pair<double, double>> balance;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = std::clamp(rows[i].balance, 0.0, b_axis);
        balance.emplace_back(x_of(static_cast<double>(i)),
                             b_bottom - (b_bottom - b_top) * v / b_axis);
    }
    out += "<polyline fill=\"none\" stroke=\"#1f4e79\" stroke-width=\"2\" points=\"" +
           points(balance) + "\"/>\n";
    // The line's label above its first quarter.
    const auto& at = balance[n / 4];
    out += text(at.first + 4, std::max(b_top + 12, at.second - 8), "Balance",
                "fill=\"#1f4e79\" font-weight=\"bold\"");

    // Interest and principal of each payment, stacked, from y 290 to 400.
    constexpr double p_top = 290, p_bottom = 400;
    const double p_axis = nice_top(p_max);
    out += money_axis(p_axis, p_bottom, p_top, "Payment ($)");
    const auto y_of = [&](double v) {
        return p_bottom - (p_bottom - p_top) * std::clamp(v, 0.0, p_axis) / p_axis;
    };
    std::vector<std::pair<double, double>> principal, paid;
    for (std::size_t i = 0; i < n; ++i) {
        const double p = std::max(0.0, rows[i].principal);
        principal.emplace_back(x_of(static_cast<double>(i)), y_of(p));
        paid.emplace_back(x_of(static_cast<double>(i)), y_of(p + std::max(0.0, rows[i].interest)));
    }
    const std::pair<double, double> first_base{x_of(0), p_bottom};
    const std::pair<double, double> last_base{x_of(static_cast<double>(n - 1)), p_bottom};
    std::vector<std::pair<double, double>> area{first_base};
    area.insert(area.end(), principal.begin(), principal.end());
    area.push_back(last_base);
    out += "<polygon fill=\"#70ad47\" stroke=\"none\" points=\"" + points(area) + "\"/>\n";
    area.assign(principal.begin(), principal.end());
    area.insert(area.end(), paid.rbegin(), paid.rend());
    out += "<polygon fill=\"#ed7d31\" stroke=\"none\" points=\"" + points(area) + "\"/>\n";
    out += "<rect x=\"600\" y=\"268\" width=\"10\" height=\"10\" fill=\"#ed7d31\"/>\n" +
           text(614, 277, "Interest") +
           "<rect x=\"680\" y=\"268\" width=\"10\" height=\"10\" fill=\"#70ad47\"/>\n" +
           text(694, 277, "Principal");

    // The years along the bottom of both plots.
    for (const YearTick& tick : year_ticks(schedule, 12)) {
        const double x = x_of(static_cast<double>(tick.row));
        out += line(x, b_top, x, b_bottom, "#eeeeee") + line(x, p_bottom, x, p_bottom + 4, "#000000");
        out += text(x, p_bottom + 18, std::to_string(tick.year), "text-anchor=\"middle\"");
    }
    out += text((kLeft + kRight) / 2, 440, "Year", "text-anchor=\"middle\"");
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
    // The lines' labels stand right of the plot, so it ends short of kRight.
    constexpr double right = kRight - 60;
    const auto x_of = [&](double a) {
        return a_max > a_min ? kLeft + (right - kLeft) * (a - a_min) / (a_max - a_min)
                             : (kLeft + right) / 2;
    };
    const auto y_of = [&](double p) {
        return bottom - (bottom - top) * std::clamp(p, 0.0, p_axis) / p_axis;
    };
    out += money_axis(p_axis, bottom, top, "Payment ($)");
    for (const auto& row : grid) {
        if (row.empty()) continue;
        const double x = x_of(number_of(row[0]));
        out += line(x, bottom, x, bottom + 4, "#000000");
        out += text(x, bottom + 18, axis_money(number_of(row[0]), a_max), "text-anchor=\"middle\"");
    }
    out += text((kLeft + right) / 2, 430, "Loan amount ($)", "text-anchor=\"middle\"");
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
    std::sort(labels.begin(), labels.end(),
              [](const Label& a, const Label& b) { return a.y > b.y || (a.y == b.y && a.k < b.k); });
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
        out += text(right + 6, l.y, rate,
                    "fill=\"" + std::string(kLineColours[(l.k - 1) % std::size(kLineColours)]) +
                        "\"");
    }
    return out + "</svg>\n";
}

}  // namespace writers
