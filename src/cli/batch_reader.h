#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_fields.h"
#include "cli/batch_lines.h"

namespace cli {

class BatchReader;

// One loan of a batch input: the line it stands on, its options by name
// (without dashes) and their values, or why the line is refused.
struct BatchRecord {
    std::size_t line = 0;
    std::vector<BatchField> fields;
    std::string refused;  // empty when the line is taken
    // The reader of a CSV whose header's keys `fields` hold, in its order: the
    // next line of the same input writes over their values alone.
    const BatchReader* keyed_by = nullptr;
};

// One line of a batch input as read, before it is taken apart: its number,
// its bytes (the first max_line of a longer one; as next_line gives them, good
// until its next call), and whether it is the CSV's header line the reader
// refused (refused(), never a loan). Small: a batch holds many at once.
struct BatchLine {
    std::size_t number = 0;
    std::string_view text;
    bool too_long = false;
    bool header = false;
};

// Reads a batch input: CSV whose first line names the options of its columns,
// or JSON Lines, one object a loan (an input whose first character is '{').
// Blank lines are skipped. Every line is read within the line limit; a line
// that breaks a rule is refused on its own and the next one is read.
//
// Reading the lines and taking them apart are two steps: lines come one after
// another (next_line), and once the header is in, any number of threads may
// take lines apart at once (parse).
class BatchReader {
  public:
    // Says why a key names no option, or nothing when it names one.
    using KeyCheck = std::function<std::optional<std::string>(std::string_view key)>;

    BatchReader(std::istream& in, KeyCheck check_key, std::size_t max_line = kMaxBatchLine)
        : lines_(in, max_line), check_key_(std::move(check_key)) {}

    // The next loan; false at the end of the input. When the header line is
    // refused, the one record given is its refusal and the input ends there.
    bool next(BatchRecord& record);

    // The next line that stands for a loan (or the refused header); false at
    // the end of the input.
    bool next_line(BatchLine& line);
    // The loan of a line next_line gave; `cells` is room of the caller's.
    void parse(const BatchLine& line, BatchRecord& record, std::vector<std::string>& cells) const;

    // A column a CSV header must have (a key that names no option is let
    // through by the key check); "" none.
    void require_column(std::string key) { required_ = std::move(key); }

    // True when the input is JSON Lines (known after the first next()).
    bool json() const { return json_; }
    // True when reading the input failed.
    bool failed() const { return lines_.failed(); }
    // Why the header line was refused; "" while it is not.
    const std::string& refused() const { return refused_; }

  private:
    std::optional<std::string> header(std::string_view line);
    // A CSV line without quotes or NUL bytes whose fields are as many as the
    // header's keys, its values written over those `record` holds; false
    // (`record` as it was) for any other line.
    bool parse_plain(std::string_view text, BatchRecord& record) const;

    BatchLines lines_;
    KeyCheck check_key_;
    bool started_ = false;
    bool json_ = false;
    bool ended_ = false;
    std::string required_;
    std::string refused_;  // the header line's refusal
    std::vector<std::string> keys_;
    BatchLine line_;
    std::vector<std::string> cells_;
};

}  // namespace cli
