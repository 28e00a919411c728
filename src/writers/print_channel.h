#pragma once

#include <string>
#include <string_view>

namespace writers {

// Positioned output to the printer or a print file: texts are placed at a
// (line, column) of the current page, both counted from 0, and the channel
// writes the bytes that move the print head there:
//   - a later line: CR LF for every line advanced, column back to 0;
//   - a column to the right on the same line: blanks up to it;
//   - an earlier line: a page eject first (FF CR, back to line 0, column 0);
//   - a column to the left on the same line: CR first, column back to 0;
// and every byte written (control bytes too) advances the column by one.
// The bytes collect in memory; the caller hands them to a file or a print job.
class PrintChannel {
  public:
    // Writes `text` at (line, col) of the page. Negative positions count as 0.
    void say(int line, int col, std::string_view text);
    // Moves to (line, col) without writing text.
    void move_to(int line, int col);
    // Writes bytes at the current position.
    void write(std::string_view raw);
    // Ends the page: FF CR, back to line 0, column 0.
    void eject();

    int line() const { return line_; }
    int column() const { return col_; }
    const std::string& bytes() const { return bytes_; }
    // Hands over the bytes written so far and starts an empty buffer (the
    // position is kept: the print head does not move when the buffer is emptied).
    std::string take();

  private:
    std::string bytes_;
    int line_ = 0;
    int col_ = 0;
};

}  // namespace writers
