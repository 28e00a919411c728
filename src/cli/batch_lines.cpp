#include "cli/batch_lines.h"

#include <cstring>

namespace cli {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

bool BatchLines::fill() {
    if (ended_) return false;
    block_.resize(kBlock);
    in_.read(block_.data(), static_cast<std::streamsize>(kBlock));
    const auto got = static_cast<std::size_t>(in_.gcount());
    block_.resize(got);
    at_ = 0;
    // A short read means the end or an error, and bad() tells them apart. Bytes that did arrive
    // are still handed out.
    if (got < kBlock) {
        ended_ = true;
        failed_ = in_.bad();
    }
    return got > 0;
}

bool BatchLines::next(std::string_view& line, bool& too_long) {
    if (at_ >= block_.size() && !fill()) return false;
    const char* from = block_.data() + at_;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', block_.size() - at_));
    bool dropped = false;  // bytes past max_line + 1 were skipped, not kept
    if (lf && static_cast<std::size_t>(lf - from) <= max_line_ + 1) {
        // The whole line in this block, as it mostly is: viewed where it lies.
        line = std::string_view(from, static_cast<std::size_t>(lf - from));
        at_ += line.size() + 1;
    } else {
        joined_.clear();
        for (;;) {
            if (at_ >= block_.size() && !fill()) break;
            from = block_.data() + at_;
            const std::size_t left = block_.size() - at_;
            lf = static_cast<const char*>(std::memchr(from, '\n', left));
            const std::size_t take = lf ? static_cast<std::size_t>(lf - from) : left;
            if (!dropped) {
                // One byte past the limit is kept, so that a CR there can still go.
                const std::size_t room = max_line_ + 1 - joined_.size();
                dropped = take > room;
                joined_.append(from, dropped ? room : take);
            }
            at_ += take;
            if (lf) {
                ++at_;
                break;
            }
        }
        line = joined_;
    }
    if (!dropped && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    too_long = dropped || line.size() > max_line_;
    if (too_long) line = line.substr(0, max_line_);
    ++number_;
    return true;
}

}  // namespace cli
