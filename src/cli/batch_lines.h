#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace cli {

// The longest line a batch input may have; a longer one is refused whole.
inline constexpr std::size_t kMaxBatchLine = 64 * 1024;

// The lines of an input read in blocks, each at most `max_line` bytes: a
// longer line is skipped to its end without being kept, so memory stays
// bounded whatever the input holds. A line ends at LF; a CR before it is
// dropped, and so is the line end of the last line.
class BatchLines {
  public:
    explicit BatchLines(std::istream& in, std::size_t max_line = kMaxBatchLine)
        : in_(in), max_line_(max_line) {}

    // The next line into `line` (its number is number()); false at the end of
    // the input. `too_long` says the line was longer than max_line and `line`
    // holds only its first max_line bytes. `line` stays good until the next
    // call: it views the block read, or a line put together from two blocks.
    bool next(std::string_view& line, bool& too_long);

    // The number of the line last given, from 1.
    std::size_t number() const { return number_; }
    // True when reading the input failed (not at its end).
    bool failed() const { return failed_; }

  private:
    bool fill();

    std::istream& in_;
    std::size_t max_line_;
    std::string block_;
    std::string joined_;  // a line that two or more blocks hold
    std::size_t at_ = 0;
    std::size_t number_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace cli
