#pragma once

// A small reader of worksheet files for the tests: splits the bytes into
// records and decodes the cell records we write.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct Record {
    int type = 0;
    std::string data;
};

// What a record says, as one comparable line:
//   "BOF 1030", "EOF", "COLW1 c w", "LABEL f r c 'text'", "NUMBER f r c value".
using Listing = std::vector<std::string>;

inline int u16(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

inline double f64(const std::string& s, std::size_t at) {
    std::uint64_t bits = 0;
    for (int k = 7; k >= 0; --k)
        bits = (bits << 8) | static_cast<unsigned char>(s[at + std::size_t(k)]);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Nullopt when the bytes do not split into whole records.
inline std::optional<std::vector<Record>> split(const std::string& bytes) {
    std::vector<Record> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) return std::nullopt;
        const int type = u16(bytes, at);
        const auto len = static_cast<std::size_t>(u16(bytes, at + 2));
        if (bytes.size() - at - 4 < len) return std::nullopt;
        out.push_back({type, bytes.substr(at + 4, len)});
        at += 4 + len;
    }
    return out;
}

inline std::string describe(const Record& r) {
    std::ostringstream o;
    const std::string& d = r.data;
    switch (r.type) {
        case 0:
            o << "BOF " << (d.size() == 2 ? u16(d, 0) : -1);
            break;
        case 1:
            o << "EOF" << (d.empty() ? "" : " with data");
            break;
        case 8:
            if (d.size() != 3) return "COLW1 bad length";
            o << "COLW1 " << u16(d, 0) << ' ' << int(static_cast<unsigned char>(d[2]));
            break;
        case 14: {
            if (d.size() != 13) return "NUMBER bad length";
            // Shortest text that reads back as the same double, so -0 shows.
            char buf[400];
            const auto res =
                std::to_chars(buf, buf + sizeof buf, f64(d, 5), std::chars_format::fixed);
            o << "NUMBER " << int(static_cast<unsigned char>(d[0])) << ' ' << u16(d, 3) << ' '
              << u16(d, 1) << ' ' << std::string(buf, res.ptr);
            break;
        }
        case 15: {
            if (d.size() < 7 || d[5] != '\'' || d.back() != '\0') return "LABEL malformed";
            o << "LABEL " << int(static_cast<unsigned char>(d[0])) << ' ' << u16(d, 3) << ' '
              << u16(d, 1) << " '" << d.substr(6, d.size() - 7) << "'";
            break;
        }
        default:
            o << "record " << r.type;
    }
    return o.str();
}

inline Listing list(const std::string& bytes) {
    Listing out;
    auto records = split(bytes);
    if (!records) return {"bytes do not split into records"};
    for (const auto& r : *records) out.push_back(describe(r));
    return out;
}

}  // namespace testing_support
