/*
 * Splits one line of batch input, CSV or JSON, into field texts, and hands back a reason in words
 * when the line cannot be taken apart. csv_fields does its work in one pass and reuses the
 * caller's strings. json_fields runs a JsonLine, whose methods move one shared position, so each
 * starts where the one before it stopped. Its bare numbers go through plain_decimal, which
 * rewrites only forms with an exponent. After a refusal the output may hold part of the line, so
 * the returned reason has to be looked at first.
 */
#include "cli/batch_fields.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace cli {

namespace {

// A JSON number with an exponent in its plain decimal form, digit for digit
// ("1.5e2" is "150"); any other word as it is. An exponent too large for a
// figure any field takes leaves the word as given, to be refused by it.
std::string plain_decimal(std::string_view word) {
    std::size_t i = 0;
    const bool minus = i < word.size() && word[i] == '-';
    if (minus) ++i;
    const std::size_t int_from = i;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])) != 0) ++i;
    const std::size_t int_len = i - int_from;
    // A word with no leading digit (.5) or with a zero before another digit (007) is no JSON
    // number and goes back untouched.
    if (int_len == 0 || (int_len > 1 && word[int_from] == '0')) return std::string(word);
    std::string digits(word.substr(int_from, int_len));
    // The digits are kept without their point, whose place is an index: 12.5e1 gives digits 125
    // and point 2, so the exponent only has to move the index.
    std::size_t point = digits.size();
    if (i < word.size() && word[i] == '.') {
        const std::size_t from = ++i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])) != 0) ++i;
        if (i == from) return std::string(word);
        digits.append(word.substr(from, i - from));
    }
    // Without an exponent the text is not normalised: 1.50 keeps its last zero.
    if (i == word.size() || (word[i] != 'e' && word[i] != 'E')) return std::string(word);
    ++i;
    const bool down = i < word.size() && word[i] == '-';
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    const std::size_t exp_from = i;
    long exponent = 0;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])) != 0) {
        // The value stops growing once it reaches 1000, so a long run of digits cannot overflow
        // it; the remaining digits are still stepped over for the end-of-word test below.
        if (exponent < 1000) exponent = exponent * 10 + (word[i] - '0');
        ++i;
    }
    if (i == exp_from || i != word.size() || exponent >= 1000) return std::string(word);
    // The point moved by the exponent, with the zeros that takes.
    long at = static_cast<long>(point) + (down ? -exponent : exponent);
    // Zeros go in front until one digit stands before the point: 1.5e-3 has digits 15 and at -2,
    // so three zeros give 00015, at becomes 1, and the result is 0.0015.
    if (at <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - at), '0');
        at = 1;
    }
    // For 1.5e3, at is 4 and the digits 15 are filled up to 1500.
    if (static_cast<std::size_t>(at) > digits.size()) digits.append(static_cast<std::size_t>(at) - digits.size(), '0');
    std::string whole = digits.substr(0, static_cast<std::size_t>(at));
    std::string fraction = digits.substr(static_cast<std::size_t>(at));
    // For a whole part of zeros only, find_first_not_of gives npos, and the min then leaves a
    // single 0 standing.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    // For a fraction of zeros only, npos + 1 wraps to 0 and the whole fraction goes, so 1.0e0
    // becomes 1 with no point.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return (minus ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

}  // namespace

std::optional<std::string> csv_fields(std::string_view line, std::vector<std::string>& out) {
    // The fields already in `out` are written over, keeping their storage.
    std::size_t count = 0;
    // Every return goes through here, so strings left from an earlier, longer line are cut off.
    auto result = [&](std::optional<std::string> why) {
        out.resize(count);
        return why;
    };
    std::size_t i = 0;
    for (;;) {
        if (count == out.size()) out.emplace_back();
        std::string& field = out[count++];
        field.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return result("unbalanced quotes: a quoted field is not closed");
                if (line[i] == '"') {
                    // A doubled quote has to be tested before the closing one: "a""b" in quotes
                    // reads as a"b.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != ',')
                return result("unbalanced quotes: text after the closing quote of field " +
                              std::to_string(count));
        } else {
            // Up to the next comma, in one look (a field is a few bytes).
            std::size_t end = i;
            bool quote = false;
            for (; end < line.size() && line[end] != ','; ++end) quote = quote || line[end] == '"';
            if (quote)
                return result("unbalanced quotes: a quote inside unquoted field " +
                              std::to_string(count));
            field.assign(line.data() + i, end - i);
            i = end;
        }
        // The end is tested before the comma is passed, so a line ending in a comma goes round
        // once more for an empty last field: a, is two fields, and an empty line is one.
        if (i >= line.size()) return result(std::nullopt);
        ++i;  // the comma
    }
}

namespace {

// Reads one object from a line it only views, so the line must outlive it. In the methods that
// return an optional text, nothing means go on, and a text is the refusal that members passes up.
class JsonLine {
  public:
    explicit JsonLine(std::string_view s) : s_(s) {}

    std::optional<std::string> members(std::vector<BatchField>& out) {
        out.clear();
        blanks();
        if (!take('{')) return "a JSON line is one object: '{' expected";
        blanks();
        if (take('}')) return rest();
        for (;;) {
            blanks();
            std::string key;
            // This also refuses a comma before the closing brace, as in {"a":1,}.
            if (peek() != '"') return "a member name in quotes expected at byte " + at();
            if (auto e = text(key)) return e;
            blanks();
            if (!take(':')) return "':' expected after \"" + key + "\"";
            blanks();
            std::string value;
            if (auto e = scalar(key, value)) return e;
            // Checked before the member is added, or the key would be found as its own duplicate.
            if (given_before(out, key)) return "\"" + key + "\" is given twice";
            out.emplace_back(std::move(key), std::move(value));
            blanks();
            if (take('}')) return rest();
            if (!take(',')) return "',' or '}' expected at byte " + at();
        }
    }

  private:
    // True when `key` names a member already in `out`: a look along a short
    // line's few keys, a hash set of them once there are many.
    bool given_before(const std::vector<BatchField>& out, const std::string& key) {
        constexpr std::size_t kFew = 16;
        if (out.size() < kFew)
            return std::any_of(out.begin(), out.end(),
                               [&](const BatchField& f) { return f.first == key; });
        // Filled once, when the 17th key arrives and 16 members are in out; after that the insert
        // below both tests a key and records it.
        if (seen_.empty())
            for (const BatchField& f : out) seen_.insert(f.first);
        return !seen_.insert(key).second;
    }

    // The end of the line reads as a zero byte, which matches none of the characters the callers
    // look for.
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    bool take(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    std::string at() const { return std::to_string(i_ + 1); }
    void blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    std::optional<std::string> rest() {
        blanks();
        if (i_ != s_.size()) return "text after the object at byte " + at();
        return std::nullopt;
    }

    // Expects the position to be on an opening quote, which both callers have checked with peek.
    std::optional<std::string> text(std::string& out) {
        ++i_;  // the opening quote
        for (;;) {
            if (i_ >= s_.size()) return "unbalanced quotes: a text is not closed";
            const char c = s_[i_++];
            if (c == '"') return std::nullopt;
            // Without the cast, bytes from 0x80 up could be negative where char is signed, and
            // UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return "a control character inside a text";
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return "unbalanced quotes: a text is not closed";
            const char e = s_[i_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    for (int k = 0; k < 4; ++k) {
                        const char h = peek();
                        const int v = h >= '0' && h <= '9'   ? h - '0'
                                      : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                      : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                             : -1;
                        if (v < 0) return "a \\u escape needs four hex digits";
                        code = code * 16 + static_cast<unsigned>(v);
                        ++i_;
                    }
                    // Option values are ASCII; anything else stays visible as
                    // a byte no option takes.
                    out += code < 0x80 ? static_cast<char>(code) : '?';
                    break;
                }
                default:
                    return std::string("an unknown escape \\") + e;
            }
        }
    }

    std::optional<std::string> scalar(const std::string& key, std::string& out) {
        const char c = peek();
        if (c == '"') return text(out);
        if (c == '{' || c == '[')
            return "\"" + key + "\" must be a number or a text, not an object or a list";
        const std::size_t from = i_;
        while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ' ' &&
               s_[i_] != '\t' && s_[i_] != '\r')
            ++i_;
        const std::string_view word = s_.substr(from, i_ - from);
        // Leaves out as it was, which is empty because members passes a new string for each value.
        if (word == "null") return std::nullopt;
        if (word == "true" || word == "false") {
            out.assign(word);
            return std::nullopt;
        }
        // Looks only at the characters used and at the last one being a digit, which turns away 1.
        // and 1e; the order of signs and points is not checked, so 1-2 passes and plain_decimal
        // returns it unchanged.
        const bool number =
            !word.empty() &&
            word.find_first_not_of("0123456789+-.eE") == std::string_view::npos &&
            (std::isdigit(static_cast<unsigned char>(word.back())) != 0);
        if (!number) return "\"" + key + "\" has no value JSON knows";
        out = plain_decimal(word);
        return std::nullopt;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::unordered_set<std::string> seen_;
};

}  // namespace

// A new JsonLine for each line, because members resets neither the position nor the keys seen.
std::optional<std::string> json_fields(std::string_view line, std::vector<BatchField>& out) {
    return JsonLine(line).members(out);
}

}  // namespace cli
