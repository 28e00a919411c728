/*
 * Tracks where the print head stands and appends the bytes that take it to each requested place,
 * holding them in memory until take() removes them.
 */
#include "writers/print_channel.h"

#include <algorithm>
#include <utility>

namespace writers {

void PrintChannel::move_to(int line, int col) {
    line = std::max(line, 0);
    col = std::max(col, 0);
    if (line < line_) eject();
    if (line > line_) {
        for (int i = line_; i < line; ++i) bytes_ += "\r\n";
        line_ = line;
        col_ = 0;
    } else if (col < col_) {
        bytes_ += '\r';
        col_ = 0;
    }
    if (col > col_) {
        bytes_.append(static_cast<std::size_t>(col - col_), ' ');
        col_ = col;
    }
}

void PrintChannel::say(int line, int col, std::string_view text) {
    move_to(line, col);
    write(text);
}

void PrintChannel::write(std::string_view raw) {
    bytes_.append(raw);
    col_ += static_cast<int>(raw.size());
}

void PrintChannel::eject() {
    bytes_ += "\f\r";
    line_ = 0;
    col_ = 0;
}

std::string PrintChannel::take() {
    return std::exchange(bytes_, std::string());
}

}  // namespace writers
