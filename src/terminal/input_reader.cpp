#include "terminal/input_reader.h"

#include <cwchar>

#include "screen/keys.h"

namespace terminal {

namespace key = screen::key;

namespace {

constexpr char kEsc = '\x1b';
// One read takes this much of what has arrived.
constexpr std::size_t kBlock = 4096;

bool is_mouse_start(std::string_view bytes) {
    return bytes.starts_with(kMouseSgrPrefix) || bytes.starts_with(kMouseX10Prefix);
}

TerminalInput key_input(int key) {
    if (key == 0) return {};
    return {.kind = TerminalInput::Kind::Key, .key = key};
}

// The length of the character of the locale at the start of `bytes`: 0 while it
// is cut short, -1 for a byte that begins none.
long char_length(std::string_view bytes, wchar_t& wc) {
    std::mbstate_t state{};
    const std::size_t r = std::mbrtowc(&wc, bytes.data(), bytes.size(), &state);
    if (r == static_cast<std::size_t>(-2)) return 0;
    if (r == static_cast<std::size_t>(-1)) return -1;
    return r == 0 ? 1 : static_cast<long>(r);  // a NUL byte is one character
}

}  // namespace

InputReader::InputReader(ByteSource& source, int esc_delay_ms, int mouse_rest_ms)
    : source_(source), esc_delay_ms_(esc_delay_ms), mouse_rest_ms_(mouse_rest_ms) {}

InputReader::Fill InputReader::fill(int timeout_ms) {
    if (closed_) return Fill::Closed;
    if (!source_.wait(timeout_ms)) return Fill::Nothing;
    if (pos_ > 0) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    const std::size_t had = buf_.size();
    buf_.resize(had + kBlock);
    const long n = source_.read(buf_.data() + had, kBlock);
    buf_.resize(had + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n > 0) return Fill::Got;
    if (n == 0) {
        closed_ = true;
        return Fill::Closed;
    }
    return Fill::Nothing;
}

TerminalInput InputReader::next(int timeout_ms) {
    for (;;) {
        while (buffered() > 0) {
            bool complete = true;
            const TerminalInput in = take(complete, false);
            if (!complete) break;
            if (in.kind != TerminalInput::Kind::None) return in;
        }
        if (buffered() > 0) {
            // The rest of a sequence or character: as long as the terminal
            // takes to send it, then what there is counts as all of it.
            const std::string_view rest(buf_.data() + pos_, buffered());
            if (fill(is_mouse_start(rest) ? mouse_rest_ms_ : esc_delay_ms_) == Fill::Got) continue;
            bool complete = true;
            const TerminalInput in = take(complete, true);
            if (in.kind != TerminalInput::Kind::None) return in;
            continue;
        }
        switch (fill(timeout_ms)) {
            case Fill::Got:
                continue;
            case Fill::Closed:
                return {.kind = TerminalInput::Kind::Closed};
            case Fill::Nothing:
                return {};
        }
    }
}

TerminalInput InputReader::take(bool& complete, bool final) {
    const std::string_view rest(buf_.data() + pos_, buffered());
    if (rest[0] == kEsc) return take_escape(complete, final);
    // A key of the terminal's own that is no escape sequence (a Backspace that
    // sends ^H, say).
    for (const auto& seq : more_) {
        if (!seq.bytes.empty() && seq.bytes[0] != kEsc && rest.starts_with(seq.bytes)) {
            pos_ += seq.bytes.size();
            return key_input(seq.key);
        }
    }
    return take_char(complete, final);
}

TerminalInput InputReader::take_char(bool& complete, bool final) {
    const std::string_view rest(buf_.data() + pos_, buffered());
    wchar_t wc = 0;
    const long len = char_length(rest, wc);
    if (len == 0 && !final) {
        complete = false;
        return {};
    }
    if (len <= 0) {
        ++pos_;  // no character of the locale: dropped
        return {};
    }
    pos_ += static_cast<std::size_t>(len);
    return key_input(decode_char(static_cast<char32_t>(wc)));
}

std::size_t InputReader::sequence_length(std::size_t have) const {
    const char* b = buf_.data() + pos_;
    if (b[1] == 'O') return have >= 3 ? 3 : 0;
    if (have < 3) return 0;
    if (b[2] == '[') return have >= 4 ? 4 : 0;  // the Linux console's ESC [ [ A
    if (b[2] == 'M') return have >= 6 ? 6 : 0;  // a mouse report's three bytes
    for (std::size_t i = 2; i < have; ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c >= 0x40 && c <= 0x7E) return i + 1;    // the final byte
        if (c < 0x20 || c > 0x7E) return i;          // no sequence goes on so: cut off there
        if (i + 1 >= kMouseReportMax) return i + 1;  // garbage: dropped
    }
    return 0;
}

TerminalInput InputReader::take_escape(bool& complete, bool final) {
    const std::string_view rest(buf_.data() + pos_, buffered());
    if (rest.size() == 1) {
        if (!final) {
            complete = false;
            return {};
        }
        ++pos_;
        return key_input(key::Esc);
    }
    const char second = rest[1];
    if (second == kEsc) {
        ++pos_;
        return key_input(key::Esc);
    }
    if (second == '[' || second == 'O') {
        std::size_t len = sequence_length(rest.size());
        if (len == 0) {
            if (!final) {
                complete = false;
                return {};
            }
            len = rest.size();  // cut short: what came of it is dropped
        }
        const std::string_view bytes = rest.substr(0, len);
        pos_ += len;
        if (is_mouse_start(bytes)) {
            const auto event = decode_mouse(bytes);
            if (!event) return {};
            return {.kind = TerminalInput::Kind::Mouse, .mouse = *event};
        }
        return key_input(lookup(bytes));
    }
    for (const auto& seq : more_) {
        if (seq.bytes.size() > 1 && rest.starts_with(seq.bytes)) {
            pos_ += seq.bytes.size();
            return key_input(seq.key);
        }
    }
    // An Alt chord: ESC and one character, dropped together.
    wchar_t wc = 0;
    const long len = char_length(rest.substr(1), wc);
    if (len == 0 && !final) {
        complete = false;
        return {};
    }
    pos_ += 1 + static_cast<std::size_t>(len > 0 ? len : 1);
    return {};
}

int InputReader::lookup(std::string_view bytes) const {
    for (const auto& seq : key_sequences())
        if (seq.bytes == bytes) return seq.key;
    for (const auto& seq : more_)
        if (seq.bytes == bytes) return seq.key;
    return 0;
}

}  // namespace terminal
