#include <cstring>
#include <string_view>

#include "fuzz/harnesses.h"
#include "terminal/key_decode.h"

namespace fuzz {

// The key decoder on any input: every sequence it was taught still decodes to
// its key, and nothing else makes it fail.
int keys(const std::uint8_t* data, std::size_t size) {
    namespace t = screen::terminal;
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
    return 0;
}

}  // namespace fuzz
