#pragma once

#include <cstddef>
#include <cwchar>
#include <string>
#include <vector>

#include "screen/mouse.h"
#include "terminal/byte_source.h"
#include "terminal/key_decode.h"

namespace terminal {

// One thing the terminal sent: a key (its code as decode_char and the key
// tables give it), a whole mouse report, nothing (yet), or the end of the
// terminal.
struct TerminalInput {
    enum class Kind { None, Key, Mouse, Closed };
    Kind kind = Kind::None;
    int key = 0;
    screen::MouseEvent mouse{};
};

// A key the terminal sends besides the tables', such as one of its terminfo
// entry, and its key code.
struct TerminalKey {
    std::string bytes;
    int key = 0;
};

// Splits the terminal's input into keys and mouse reports. It reads in blocks:
// one read takes all that has arrived, a burst of mouse reports or a paste
// included, and the keys in it are handed out one by one without reading again.
//
// An ESC waits `esc_delay_ms` for the rest of its sequence, and each further
// byte of a sequence as long; the rest of a mouse report `mouse_rest_ms`. An
// escape sequence in the tables (key_sequences(), then `more` keys, such as the
// terminal's own from its terminfo entry) is its key; an unknown CSI or SS3
// sequence, an Alt chord (ESC and a character) or a sequence cut short is
// dropped whole; ESC ESC is Esc and another ESC. Other bytes are characters of
// the locale (mbrtowc).
class InputReader {
  public:
    InputReader(ByteSource& source, int esc_delay_ms, int mouse_rest_ms);

    // Keys the terminal sends besides the tables', looked up after them.
    void add_keys(std::vector<TerminalKey> more) { more_ = std::move(more); }

    // The next key or mouse report: from what was read before when a whole one
    // is there; otherwise read, waiting at most `timeout_ms` (0: not at all) for
    // input. None when nothing whole came in time (a signal ends the wait).
    TerminalInput next(int timeout_ms);

    // Bytes read and not yet handed out.
    std::size_t buffered() const { return buf_.size() - pos_; }

  private:
    enum class Fill { Got, Nothing, Closed };
    // Waits up to `timeout_ms` and reads one block onto the buffer.
    Fill fill(int timeout_ms);
    // The length of the escape sequence at pos_ as far as it can be told from
    // `have` bytes; 0 while more bytes are needed to tell.
    std::size_t sequence_length(std::size_t have) const;
    // Takes one item off the buffer; `complete` false when the buffer ends in
    // the middle of one (and nothing was taken).
    TerminalInput take(bool& complete, bool final);
    TerminalInput take_escape(bool& complete, bool final);
    TerminalInput take_char(bool& complete, bool final);
    int lookup(std::string_view bytes) const;

    ByteSource& source_;
    int esc_delay_ms_;
    int mouse_rest_ms_;
    std::vector<TerminalKey> more_;
    std::string buf_;
    std::size_t pos_ = 0;
    bool closed_ = false;
};

}  // namespace terminal
