#pragma once

// Where the label of a curve goes: clear of every curve and every label, as
// near its own curve as that leaves room for.

#include <string>
#include <utility>
#include <vector>

namespace writers::svg {

// A curve over the plot: its points left to right, x never falling.
using Curve = std::vector<std::pair<double, double>>;

// A box of the picture: x0 left of x1, y0 above y1.
struct Rect {
    double x0, y0, x1, y1;
    bool meets(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A bold label of 12 px for a curve, placed within the plot box `plot` as
// near its own curve as it goes clear of every curve and every label
// already placed; returns its box (with its baseline at y1 - 3).
Rect place_label(const std::string& label, const Curve& own, const std::vector<Curve>& curves,
                 const std::vector<Rect>& taken, const Rect& plot);

}  // namespace writers::svg
