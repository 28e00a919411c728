#pragma once

// Pictures drawn as a person sees them: an SVG picture rendered by librsvg's
// rsvg-convert, where it is installed, element by element, and where each
// element puts ink.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace testing_support {

inline bool have_rsvg() {
    return on_path("rsvg-convert");
}

// The pixels of a picture where anything is drawn (opaque enough to see).
struct Ink {
    int width = 0, height = 0;
    std::vector<unsigned char> at;  // row by row, 1 where inked

    bool inked(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               at[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
    }
};

// The smallest box around the ink, edges included; nullopt without ink.
struct Box {
    int x0, y0, x1, y1;
    bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

inline std::optional<Box> box_of(const Ink& ink) {
    std::optional<Box> box;
    for (int y = 0; y < ink.height; ++y) {
        const auto row = ink.at.begin() + static_cast<std::ptrdiff_t>(y) * ink.width;
        const auto first = std::find(row, row + ink.width, 1);
        if (first == row + ink.width) continue;
        const int x0 = static_cast<int>(first - row);
        const int x1 = ink.width - 1 -
                       static_cast<int>(std::find(std::make_reverse_iterator(row + ink.width),
                                                  std::make_reverse_iterator(row), 1) -
                                        std::make_reverse_iterator(row + ink.width));
        if (!box) box = Box{x0, y, x1, y};
        box->x0 = std::min(box->x0, x0);
        box->x1 = std::max(box->x1, x1);
        box->y1 = y;
    }
    return box;
}

// The pixels both pictures ink within `within` (where one of them has all
// its ink).
inline int shared_ink(const Ink& a, const Ink& b, const Box& within) {
    int n = 0;
    for (int y = std::max(within.y0, 0); y <= within.y1 && y < std::min(a.height, b.height); ++y)
        for (int x = std::max(within.x0, 0); x <= within.x1 && x < std::min(a.width, b.width); ++x)
            n += a.inked(x, y) && b.inked(x, y);
    return n;
}

namespace detail {

inline std::uint32_t big_endian(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// The ink of an 8-bit RGBA PNG (as rsvg-convert writes one): its alpha above
// a quarter; an empty Ink for any other file.
inline Ink png_ink(const std::string& png) {
    Ink ink;
    if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return ink;
    std::string packed;
    int width = 0, height = 0;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = big_endian(png, at);
        const std::string kind = png.substr(at + 4, 4);
        if (at + 12 + n > png.size()) return ink;
        if (kind == "IHDR") {
            width = static_cast<int>(big_endian(png, at + 8));
            height = static_cast<int>(big_endian(png, at + 12));
            if (png[at + 16] != 8 || png[at + 17] != 6) return ink;
        } else if (kind == "IDAT") {
            packed += png.substr(at + 8, n);
        }
        at += 12 + n;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(height));
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != raw.size())
        return ink;
    ink.width = width;
    ink.height = height;
    ink.at.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<unsigned char> prev(stride, 0), line(stride);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = &raw[static_cast<std::size_t>(y) * (stride + 1)];
        const unsigned char filter = in[0];
        for (std::size_t x = 0; x < stride; ++x) {
            const int a = x >= 4 ? line[x - 4] : 0, b = prev[x], c = x >= 4 ? prev[x - 4] : 0;
            int predicted = 0;
            if (filter == 1) predicted = a;
            if (filter == 2) predicted = b;
            if (filter == 3) predicted = (a + b) / 2;
            if (filter == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                          pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[x] = static_cast<unsigned char>(in[1 + x] + predicted);
        }
        for (int x = 0; x < width; ++x)
            ink.at[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] =
                line[static_cast<std::size_t>(x) * 4 + 3] > 64 ? 1 : 0;
        prev = line;
    }
    return ink;
}

}  // namespace detail

// The ink of an SVG document as rsvg-convert draws it (empty when it fails).
inline Ink drawn(const std::string& svg) {
    static TempDir dir{"pelverin-drawn"};
    const auto in = dir / "picture.svg";
    const auto out = dir / "picture.png";
    write_file(in, svg);
    std::filesystem::remove(out);
    const std::string command =
        "rsvg-convert -o '" + out.string() + "' '" + in.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return detail::png_ink(read_file(out));
}

// One drawn element of a picture: its SVG line, and its ink alone on the
// picture's canvas.
struct DrawnElement {
    std::string name;  // "text", "polyline", "polygon", ...
    std::string text;  // what a text says
    std::string line;
    Ink ink;
    std::optional<Box> box;  // of its ink
};

// Each text, line and area of a picture that writes an element a line (after
// its two lines of head: the XML declaration and the <svg> element), drawn
// alone: the background and the plain lines of the grid and axes are left
// out.
inline std::vector<DrawnElement> drawn_elements(const std::string& svg) {
    std::vector<DrawnElement> out;
    const std::size_t head_end = svg.find('\n', svg.find("<svg"));
    if (head_end == std::string::npos) return out;
    const std::string head = svg.substr(0, head_end + 1);
    for (std::size_t from = head_end + 1; from < svg.size();) {
        std::size_t end = svg.find('\n', from);
        if (end == std::string::npos) end = svg.size();
        const std::string line = svg.substr(from, end - from);
        from = end + 1;
        for (const char* name : {"text", "polyline", "polygon"}) {
            if (line.rfind(std::string("<") + name + " ", 0) != 0) continue;
            DrawnElement e{name, {}, line, drawn(head + line + "\n</svg>\n"), std::nullopt};
            e.box = box_of(e.ink);
            if (e.name == "text") {
                const std::size_t open = line.find('>') + 1;
                e.text = line.substr(open, line.rfind("</text>") - open);
            }
            out.push_back(std::move(e));
        }
    }
    return out;
}

}  // namespace testing_support
