/*
 * Settles the question by byte size where it can, otherwise counts loans with a reader of its own,
 * and sets the stream back before giving a yes or no.
 */
#include "cli/batch_count.h"

namespace cli {

std::optional<bool> holds_more_loans_than(std::istream& in, const BatchReader::KeyCheck& check,
                                          const std::string& required, unsigned long long room) {
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1)) {
        in.clear();
        return std::nullopt;
    }
    const auto back = [&] {
        // The clear comes first because seekg does nothing while failbit is set.
        in.clear();
        in.seekg(start);
        return !in.fail();
    };
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    if (!back() || end == std::istream::pos_type(-1)) return std::nullopt;
    if (static_cast<unsigned long long>(end - start) <= room) return false;
    BatchReader reader(in, check);
    if (!required.empty()) reader.require_column(required);
    BatchLine line;
    unsigned long long loans = 0;
    bool more = false;
    // Reading stops at the first loan over: with room 2, the third.
    while (!more && reader.next_line(line))
        if (!line.header) more = ++loans > room;
    const bool read = !reader.failed();
    if (!back() || !read) return std::nullopt;
    return more;
}

}  // namespace cli
