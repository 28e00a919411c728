#pragma once

// The marks the SVG pictures are drawn with: their frame and title, texts,
// lines, points and money axes, the plots' edges and how wide a text is
// drawn.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "values/value.h"

namespace writers::svg {

constexpr double kWidth = 800;
constexpr double kRight = 770;  // the plots' right edge
// The x of the axis names, turned up the left edge: their letters stand from
// 5 to 17.
constexpr double kAxisNameX = 14, kAxisNameRight = 17;
// Tick labels stand this far left of the plot, and at least this far right
// of the axis names.
constexpr double kTickGap = 6, kNameGap = 6;
// The plots' left edge when the tick labels are short.
constexpr double kLeft = 90;

// A coordinate or length as the picture writes it, to a tenth.
std::string num(double v);

// How wide a text of `size` px in a sans-serif face is drawn, a little over:
// most letters and digits 0.6 em, separators and narrow letters less, wide
// ones more; bold a tenth wider.
double text_width(const std::string& s, double size = 12, bool bold = false);

// The five labels of a money axis from 0 to `top`.
std::vector<std::string> tick_labels(double top);

// The plots' left edge: right of the widest tick label of the axes of these
// tops, which stands clear of the axis names.
double plot_left(std::initializer_list<double> tops);

// Text as XML character data or an attribute value.
std::string escaped(const std::string& text);

// A text whose baseline starts at (x, y), with further attributes.
std::string text(double x, double y, const std::string& s, const std::string& attrs = {});

// A line from (x1, y1) to (x2, y2).
std::string line(double x1, double y1, double x2, double y2, const std::string& stroke);

// The picture's start: its frame of 800 x 450 on white, and `title` over it.
std::string head(const std::string& title);

// A money axis from 0 to `top` over the plot rows y0 (bottom) to y1 (top)
// from `left` on, with grid lines and its name turned up the left.
std::string money_axis(double top, double y0, double y1, double left, const std::string& name);

// Points as a polyline or polygon lists them.
std::string points(const std::vector<std::pair<double, double>>& pts);

// A number of a table's cell; 0 for any other cell or one not finite.
double number_of(const values::Value& v);

}  // namespace writers::svg
