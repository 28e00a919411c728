/*
 * Turns batch input into records in two steps: next_line walks the lines in order, settles on the
 * first non-blank one whether the input is JSON Lines or CSV, and checks a CSV header; parse then
 * takes one line apart. The format, the keys and the header's refusal are set by next_line before
 * it first returns true, and parse only reads them, so lines can be parsed on several threads,
 * each with its own record and cells. A plain CSV line takes the short way through parse_plain;
 * what that declines goes on to the full checks in parse.
 */
#include "cli/batch_reader.h"

#include <algorithm>
#include <unordered_set>

namespace cli {

namespace {

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<std::string> nul_in(std::string_view line) {
    const auto at = line.find('\0');
    if (at == std::string_view::npos) return std::nullopt;
    // Counted from one: a NUL found at index 2 is told as byte 3.
    return "a NUL byte at byte " + std::to_string(at + 1);
}

}  // namespace

bool BatchReader::next(BatchRecord& record) {
    if (!next_line(line_)) {
        record = {};
        return false;
    }
    parse(line_, record, cells_);
    return true;
}

bool BatchReader::next_line(BatchLine& line) {
    line.header = false;
    for (;;) {
        if (ended_ || !lines_.next(line.text, line.too_long)) return false;
        // A line over the limit is not tested for blankness, since only its first bytes are here;
        // it goes on to be refused.
        if (!line.too_long && blank(line.text)) continue;
        line.number = lines_.number();
        if (!started_) {
            started_ = true;
            // A UTF-8 byte order mark, as spreadsheets put before a CSV file.
            if (line.text.starts_with("\xEF\xBB\xBF")) line.text.remove_prefix(3);
            // Looked at after the mark is removed, so a marked JSON input is still known by its
            // '{'. An overlong first line that starts with '{' is refused alone by parse, while an
            // overlong CSV header ends the input.
            json_ = !line.text.empty() && line.text.front() == '{';
            if (!json_) {
                auto refused = line.too_long ? std::optional<std::string>(
                                                   "the header line is longer than " +
                                                   std::to_string(kMaxBatchLine) + " bytes")
                                             : header(line.text);
                if (refused) {
                    refused_ = std::move(*refused);
                    line.header = true;
                    // Without keys no later line could be read, so the refused header is handed
                    // out once and the next call returns false.
                    ended_ = true;
                    return true;
                }
                continue;
            }
        }
        return true;
    }
}

std::optional<std::string> BatchReader::header(std::string_view line) {
    auto refuse = [&](std::string why) { return std::optional<std::string>("the header: " + why); };
    if (auto e = nul_in(line)) return refuse(*e);
    if (auto e = csv_fields(line, keys_)) return refuse(*e);
    // Holds views into the strings of keys_, which must not change while this set is in use.
    std::unordered_set<std::string_view> seen;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        const std::string& key = keys_[k];
        if (key.empty()) return refuse("column " + std::to_string(k + 1) + " has no name");
        if (!seen.insert(key).second) return refuse("'" + key + "' names two columns");
        if (auto e = check_key_(key)) return refuse(*e);
    }
    if (!required_.empty() && !seen.contains(required_))
        return refuse("no column '" + required_ + "' for --id");
    return std::nullopt;
}

void BatchReader::parse(const BatchLine& line, BatchRecord& record,
                        std::vector<std::string>& cells) const {
    record.line = line.number;
    // Cleared before parse_plain is tried, because its success returns at once without touching
    // the refusal.
    record.refused.clear();
    if (line.header) {
        record.fields.clear();
        record.keyed_by = nullptr;
        record.refused = refused_;
        return;
    }
    if (!json_ && !line.too_long && parse_plain(line.text, record)) return;
    record.fields.clear();
    // The record may soon hold other names or none, so it must stop claiming this reader's keys;
    // parse_plain would otherwise trust them.
    record.keyed_by = nullptr;
    if (line.too_long) {
        record.refused = "the line is longer than " + std::to_string(kMaxBatchLine) + " bytes";
        return;
    }
    if (auto e = nul_in(line.text)) {
        record.refused = *e;
        return;
    }
    if (json_) {
        if (auto e = json_fields(line.text, record.fields)) {
            record.refused = *e;
            record.fields.clear();
            return;
        }
        // JSON names its keys on each line, so they are checked here, on the parsing thread;
        // check_key_ must bear calls from several threads at once. One bad key refuses the whole
        // line.
        for (const BatchField& f : record.fields) {
            if (auto e = check_key_(f.first)) {
                record.refused = *e;
                record.fields.clear();
                return;
            }
        }
        return;
    }
    if (auto e = csv_fields(line.text, cells)) {
        record.refused = *e;
        return;
    }
    if (cells.size() != keys_.size()) {
        record.refused = std::to_string(cells.size()) + (cells.size() == 1 ? " field" : " fields") +
                         " where the header names " + std::to_string(keys_.size());
        return;
    }
    // The fields keep their storage from one loan to the next.
    record.fields.resize(keys_.size());
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        record.fields[k].first = keys_[k];
        record.fields[k].second.swap(cells[k]);
    }
    record.keyed_by = this;
}

// Finds all the ends before it touches the record, so a false return leaves it whole. With three
// keys, "100,5,12" gives the ends 3, 5 and 8, and the values are cut from 0 to 3, 4 to 5 and 6 to
// 8.
bool BatchReader::parse_plain(std::string_view text, BatchRecord& record) const {
    // Where each field ends; a line with a quote or a NUL is csv_fields' to
    // take apart or refuse.
    constexpr std::size_t kFew = 32;
    std::size_t ends[kFew];
    const std::size_t count = keys_.size();
    if (count > kFew) return false;
    if (text.find('"') != std::string_view::npos || text.find('\0') != std::string_view::npos)
        return false;
    std::size_t found = 0;
    for (std::size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
        if (found + 1 == count) return false;  // more fields than keys
        ends[found++] = at;
    }
    if (found + 1 != count) return false;
    ends[found] = text.size();
    // The names are written again only when the record does not already hold this reader's keys.
    if (record.keyed_by != this || record.fields.size() != count) {
        record.fields.resize(count);
        for (std::size_t k = 0; k < count; ++k) record.fields[k].first = keys_[k];
        record.keyed_by = this;
    }
    // Each value written over the last loan's.
    std::size_t from = 0;
    for (std::size_t k = 0; k < count; ++k) {
        record.fields[k].second.assign(text.data() + from, ends[k] - from);
        from = ends[k] + 1;
    }
    return true;
}

}  // namespace cli
