/*
 * Cuts a stream into lines through a block buffer. next() looks for the LF from at_ onwards and
 * calls fill() whenever the block is used up, so one line may be pieced together from several
 * blocks.
 */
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

bool BatchLines::next(std::string& line, bool& too_long) {
    line.clear();
    bool any = false;
    bool dropped = false;  // bytes past max_line + 1 were skipped, not kept
    for (;;) {
        if (at_ >= block_.size() && !fill()) break;
        any = true;
        const char* from = block_.data() + at_;
        const std::size_t left = block_.size() - at_;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', left));
        const std::size_t take = lf ? static_cast<std::size_t>(lf - from) : left;
        if (!dropped) {
            // One byte past the limit is kept, so that a CR there can still go.
            const std::size_t room = max_line_ + 1 - line.size();
            // `line` never exceeds max_line_ + 1 bytes, so the subtraction for `room` cannot wrap.
            dropped = take > room;
            line.append(from, dropped ? room : take);
        }
        at_ += take;
        if (lf) {
            ++at_;
            break;
        }
    }
    // Input ending in LF yields no extra empty line.
    if (!any) return false;
    if (!dropped && !line.empty() && line.back() == '\r') line.pop_back();
    too_long = dropped || line.size() > max_line_;
    if (too_long) line.resize(max_line_);
    ++number_;
    return true;
}

}  // namespace cli
