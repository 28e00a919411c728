/*
 * Each function returns a piece of SVG markup, or a value needed to place one, and the caller
 * joins the pieces in drawing order. Coordinates pass through num() and shown text through
 * escaped(). plot_left() measures the same tick_labels() that money_axis() draws, so the left edge
 * suits the labels only when both get the same tops. head() comes first and leaves the svg element
 * open for the caller to close.
 */
#include "writers/svg_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "writers/chart_axes.h"

namespace writers::svg {

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

double text_width(const std::string& s, double size, bool bold) {
    double em = 0;
    for (const char c : s) {
        if (c == ',' || c == '.' || c == ' ' || c == ':' || c == '(' || c == ')')
            em += 0.32;
        else if (c == 'i' || c == 'l' || c == 'j' || c == 't' || c == 'f' || c == 'r' || c == 'I')
            em += 0.36;
        else if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '%')
            em += 0.92;
        else if (c >= 'A' && c <= 'Z')
            em += 0.72;
        else
            em += 0.6;
    }
    // "1,000" is four digits at 0.6 and a comma at 0.32, so 2.72 em: 32.6 at 12 px, 35.9 in bold.
    // Bytes are counted, not characters, so a two-byte UTF-8 letter counts as 1.2 em.
    return em * size * (bold ? 1.1 : 1.0);
}

std::vector<std::string> tick_labels(double top) {
    std::vector<std::string> labels;
    for (int k = 0; k <= 4; ++k) labels.push_back(tick_money(top * k / 4, top / 4));
    return labels;
}

double plot_left(std::initializer_list<double> tops) {
    double widest = 0;
    for (double top : tops)
        for (const std::string& label : tick_labels(top))
            widest = std::max(widest, text_width(label));
    // Labels up to 61 wide keep the edge at 90; a label 70 wide moves it to 17 + 6 + 70 + 6 = 99.
    return std::max(kLeft, kAxisNameRight + kNameGap + widest + kTickGap);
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
            // The cast keeps bytes from 0x80 up, negative where char is signed, so UTF-8 text
            // passes whole. Line breaks are dropped; tab is the one control kept.
            default:
                // Control characters have no place in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

std::string text(double x, double y, const std::string& s, const std::string& attrs) {
    // `s` is escaped here and must arrive raw, or its entities would show as text; `attrs` goes in
    // as written.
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
           text(kWidth / 2, 26, title,
                "text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"");
}

std::string money_axis(double top, double y0, double y1, double left, const std::string& name) {
    std::string out;
    const std::vector<std::string> labels = tick_labels(top);
    for (int k = 0; k <= 4; ++k) {
        // SVG's y grows downward, so k = 0 is the bottom line: from 300 to 100 the lines fall at
        // 300, 250, 200, 150 and 100.
        const double y = y0 - (y0 - y1) * k / 4;
        out += line(left, y, kRight, y, k == 0 ? "#000000" : "#dddddd");
        out += text(left - kTickGap, y + 4, labels[static_cast<std::size_t>(k)],
                    "text-anchor=\"end\"");
    }
    out += line(left, y0, left, y1, "#000000");
    const double mid = (y0 + y1) / 2;
    // The turn is about the text's own anchor, so the name stays centred on the axis.
    out += text(kAxisNameX, mid, name,
                "text-anchor=\"middle\" transform=\"rotate(-90 " + num(kAxisNameX) + " " +
                    num(mid) + ")\"");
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

}  // namespace writers::svg
