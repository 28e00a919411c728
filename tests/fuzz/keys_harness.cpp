#include <algorithm>
#include <cstring>
#include <string_view>

#include "fuzz/harnesses.h"
#include "terminal/input_reader.h"
#include "terminal/key_decode.h"

namespace fuzz {

namespace {

// The bytes as a terminal that sends them in pieces of `piece` bytes and then
// hangs up; every wait finds the next piece there.
class Pieces : public terminal::ByteSource {
  public:
    Pieces(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    bool wait(int) override { return true; }
    long read(char* into, std::size_t size) override {
        ++reads;
        const std::size_t n = std::min({size, piece_, bytes_.size() - at_});
        std::memcpy(into, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<long>(n);
    }
    std::size_t left() const { return bytes_.size() - at_; }
    std::size_t reads = 0;

  private:
    std::string_view bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// The reader over the bytes in pieces: it takes every byte and ends at the
// hang-up, giving no more keys and reports than bytes and reading no more
// often than once a piece (and once more to find the end).
void read_in_pieces(std::string_view bytes, std::size_t piece) {
    namespace t = terminal;
    Pieces source(bytes, piece);
    t::InputReader reader(source, 25, 50);
    reader.add_keys({{"\x1b[23~", -40}, {"\x08", 8}});
    std::size_t items = 0;
    for (;;) {
        const t::TerminalInput in = reader.next(0);
        if (in.kind == t::TerminalInput::Kind::Closed) break;
        check(in.kind != t::TerminalInput::Kind::None, "the reader waits with bytes to read");
        check(++items <= bytes.size(), "no more keys than bytes");
    }
    check(source.left() == 0 && reader.buffered() == 0, "every byte taken");
    check(source.reads <= bytes.size() / piece + 2, "a read a piece");
}

}  // namespace

// The key decoder on any input: every sequence it was taught still decodes to
// its key, and nothing else makes it fail.
int keys(const std::uint8_t* data, std::size_t size) {
    namespace t = terminal;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)t::decode_sequence(bytes);
    for (std::size_t i = 0; i < size; ++i) (void)t::decode_char(data[i]);
    if (size >= 4) {
        char32_t ch = 0;
        std::memcpy(&ch, data, 4);
        (void)t::decode_char(ch);
        int code = 0;
        std::memcpy(&code, data, 4);
        (void)t::decode_curses_key(code);
        (void)t::decode_curses_key(t::kPrivateKeyBase + (code & 0x7F));
    }
    for (const auto& seq : t::key_sequences())
        if (seq.bytes == bytes) check(t::decode_sequence(bytes) == seq.key, "a taught sequence");
    read_in_pieces(bytes, size > 0 ? 1 + data[0] % 16 : 1);
    read_in_pieces(bytes, 4096);
    return 0;
}

}  // namespace fuzz
