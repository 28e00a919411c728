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
    return "a NUL byte at byte " + std::to_string(at + 1);
}

}  // namespace

bool BatchReader::next(BatchRecord& record) {
    record = {};
    bool too_long = false;
    for (;;) {
        if (ended_ || !lines_.next(line_, too_long)) return false;
        if (!too_long && blank(line_)) continue;
        record.line = lines_.number();
        if (!started_) {
            started_ = true;
            // A UTF-8 byte order mark, as spreadsheets put before a CSV file.
            if (line_.starts_with("\xEF\xBB\xBF")) line_.erase(0, 3);
            json_ = !line_.empty() && line_.front() == '{';
            if (!json_) {
                if (too_long || !header(record)) {
                    if (too_long)
                        record.refused = "the header line is longer than " +
                                         std::to_string(kMaxBatchLine) + " bytes";
                    ended_ = true;
                    return true;
                }
                continue;
            }
        }
        if (too_long) {
            record.refused = "the line is longer than " + std::to_string(kMaxBatchLine) + " bytes";
            return true;
        }
        parse(record);
        return true;
    }
}

bool BatchReader::header(BatchRecord& record) {
    auto refuse = [&](std::string why) {
        record.refused = "the header: " + why;
        return false;
    };
    if (auto e = nul_in(line_)) return refuse(*e);
    if (auto e = csv_fields(line_, keys_)) return refuse(*e);
    std::unordered_set<std::string_view> seen;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        const std::string& key = keys_[k];
        if (key.empty()) return refuse("column " + std::to_string(k + 1) + " has no name");
        if (!seen.insert(key).second) return refuse("'" + key + "' names two columns");
        if (auto e = check_key_(key)) return refuse(*e);
    }
    if (!required_.empty() && !seen.contains(required_))
        return refuse("no column '" + required_ + "' for --id");
    return true;
}

void BatchReader::parse(BatchRecord& record) {
    if (auto e = nul_in(line_)) {
        record.refused = *e;
        return;
    }
    if (json_) {
        if (auto e = json_fields(line_, record.fields)) {
            record.refused = *e;
            record.fields.clear();
            return;
        }
        for (const BatchField& f : record.fields) {
            if (auto e = check_key_(f.first)) {
                record.refused = *e;
                record.fields.clear();
                return;
            }
        }
        return;
    }
    if (auto e = csv_fields(line_, cells_)) {
        record.refused = *e;
        return;
    }
    if (cells_.size() != keys_.size()) {
        record.refused = std::to_string(cells_.size()) + (cells_.size() == 1 ? " field" : " fields") +
                         " where the header names " + std::to_string(keys_.size());
        return;
    }
    record.fields.reserve(keys_.size());
    for (std::size_t k = 0; k < keys_.size(); ++k)
        record.fields.emplace_back(keys_[k], std::move(cells_[k]));
}

}  // namespace cli
