/*
 * Turns messages into single-line diagnostics that are fit for a terminal, and suggests a near
 * spelling for a mistyped word. say() passes the message through escaped(), which relies on
 * sequence() to tell whole UTF-8 characters from stray bytes. did_you_mean() first looks for a
 * unique completion, then falls back on edit distance. Its result is a suffix for a message, empty
 * when nothing is close enough.
 */
#include "cli/say.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

namespace cli {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t sequence(std::string_view s, std::size_t at) {
    // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(at);
    std::size_t size = 0;
    unsigned least = 0;  // the smallest code point of that size (no overlong forms)
    if (b < 0x80) return 1;
    // C0 and C1 could only start overlong forms, and F5 upwards would pass 0x10FFFF, so neither
    // range is accepted as a first byte.
    if (b >= 0xC2 && b <= 0xDF) size = 2, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) size = 3, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) size = 4, least = 0x10000;
    else return 0;
    if (at + size > s.size()) return 0;
    // The mask keeps the first byte's payload: 0x1F, 0x0F or 0x07 for sizes 2, 3 and 4. For C3 A9
    // that gives 3, then 3 << 6 | 0x29 = 0xE9.
    unsigned code = b & (0x7Fu >> size);
    for (std::size_t k = 1; k < size; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    // Well-formed but refused, so that escaped() spells the bytes out: C2 9B becomes \xC2\x9B.
    if (code >= 0x80 && code < 0xA0) return 0;  // C1 controls
    return size;
}

void hex(std::string& out, unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    out += buf;
}

}  // namespace

// A bad byte advances by one only, so a valid character right after it is still kept. Backslashes
// are doubled to tell a literal "\x0A" in the text from an escaped newline.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at]);
        const std::size_t size = sequence(text, at);
        if (b == '\\') {
            out += "\\\\";
            ++at;
        } else if (size == 0 || b < 0x20 || b == 0x7F) {
            hex(out, b);
            ++at;
        } else {
            out.append(text.substr(at, size));
            at += size;
        }
    }
    return out;
}

std::string speaker(std::string_view command) {
    return command.empty() ? "pelverin" : "pelverin " + std::string(command);
}

void say(const Io& io, std::string_view command, std::string_view message) {
    std::string text = escaped(message);
    // "Cannot create ..." as "cannot create ..." (an "ISO" or "CSV" stays).
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    io.err << speaker(command) << ": " << text << "\n";
}

std::string cannot_write_standard_output(int error) {
    std::string out = "cannot write to standard output";
    if (error != 0) out += std::string(": ") + std::strerror(error);
    return out;
}

namespace {

// The edits (insert, delete, replace, swap two neighbours) from `a` to `b`.
std::size_t distance(std::string_view a, std::string_view b) {
    // d[i][j] is the cost of turning the first i characters of `a` into the first j of `b`; row
    // and column 0 are pure deletions and insertions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // A swap of neighbours costs one edit instead of two replacements: "etrm" is 1 away
            // from "term".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// A word made of dashes alone gives an empty view: the search returns npos, which min() cuts to
// the size.
std::string_view undashed(std::string_view word) {
    return word.substr(std::min(word.find_first_not_of('-'), word.size()));
}

}  // namespace

// `bare` is a view into `word`, so the "=VALUE" part must be cut off before it is taken.
std::string did_you_mean(std::string word, const std::vector<std::string>& candidates) {
    if (word.starts_with("--")) word = word.substr(0, word.find('='));
    const std::string_view bare = undashed(word);
    if (bare.size() < 2) return "";
    // A unique completion wins whatever its length, so "--sched" can find "--schedule"; two or
    // more fall through to the distances. Candidates of two characters, such as "-o", are not
    // completions.
    std::vector<std::string> begun;
    for (const std::string& c : candidates)
        if (c.size() > 2 && undashed(c).starts_with(bare) && undashed(c) != bare) begun.push_back(c);
    if (begun.size() == 1) return "; did you mean '" + begun.front() + "'?";
    // On a tie the earlier candidate stays. The limit is two edits and a third of the typed
    // length: five letters allow one edit, six allow two, and two letters none.
    const std::string* best = nullptr;
    std::size_t best_distance = 0;
    for (const std::string& c : candidates) {
        if (c == word) continue;
        const std::size_t d = distance(bare, undashed(c));
        if (!best || d < best_distance) best = &c, best_distance = d;
    }
    // "schedule" for "--schedule" is no edit at all.
    if (!best || best_distance > 2 || best_distance * 3 > bare.size()) return "";
    return "; did you mean '" + *best + "'?";
}

}  // namespace cli
