#include "writers/svg_labels.h"

#include <algorithm>
#include <optional>

#include "writers/svg_marks.h"

namespace writers::svg {

namespace {

// The y of a curve at x (within its x range).
double curve_y(const Curve& c, double x) {
    const auto after = std::lower_bound(c.begin(), c.end(), x,
                                        [](const auto& p, double v) { return p.first < v; });
    if (after == c.begin()) return after->second;
    if (after == c.end()) return c.back().second;
    const auto& [x1, y1] = *(after - 1);
    const auto& [x2, y2] = *after;
    return x2 > x1 ? y1 + (y2 - y1) * (x - x1) / (x2 - x1) : y2;
}

// The y range a curve takes over the x range of `r`; nullopt where it has
// no point there.
std::optional<std::pair<double, double>> curve_span(const Curve& c, const Rect& r) {
    if (c.empty() || r.x1 < c.front().first || r.x0 > c.back().first) return std::nullopt;
    const double from = std::max(r.x0, c.front().first), to = std::min(r.x1, c.back().first);
    double lo = std::min(curve_y(c, from), curve_y(c, to)),
           hi = std::max(curve_y(c, from), curve_y(c, to));
    for (const auto& [x, y] : c)
        if (x > from && x < to) {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    return std::pair{lo, hi};
}

bool crosses(const Curve& c, const Rect& r) {
    const auto span = curve_span(c, r);
    return span && span->first < r.y1 && span->second > r.y0;
}

// How far a curve passes from a box, up or down, near its x range.
double distance(const Curve& c, const Rect& r) {
    const Rect near{r.x0 - 20, r.y0, r.x1 + 20, r.y1};
    const auto span = curve_span(c, near);
    if (!span) return 1e9;
    return std::max({0.0, r.y0 - span->second, span->first - r.y1});
}

}  // namespace

Rect place_label(const std::string& label, const Curve& own, const std::vector<Curve>& curves,
                 const std::vector<Rect>& taken, const Rect& plot) {
    const double w = text_width(label, 12, true);
    std::optional<Rect> best;
    double best_distance = 0;
    for (double y = plot.y0 + 13; y <= plot.y1 - 3; y += 3)
        for (double x = plot.x0 + 6; x + w <= plot.x1 - 4; x += 6) {
            // The glyphs, and a clear margin of 3 around them.
            const Rect box{x, y - 10, x + w, y + 3};
            const Rect clear{box.x0 - 3, box.y0 - 3, box.x1 + 3, box.y1 + 3};
            if (std::any_of(curves.begin(), curves.end(),
                            [&](const Curve& c) { return crosses(c, clear); }) ||
                std::any_of(taken.begin(), taken.end(),
                            [&](const Rect& t) { return t.meets(clear); }))
                continue;
            const double d = distance(own, box);
            if (!best || d < best_distance) {
                best = box;
                best_distance = d;
            }
        }
    return best.value_or(Rect{plot.x1 - 4 - w, plot.y0 + 3, plot.x1 - 4, plot.y0 + 16});
}

}  // namespace writers::svg
