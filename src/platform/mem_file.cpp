/*
 * Converts between the bytes of a memory file and a list of named values. For reading, read_mem
 * loads a file of acceptable size in one piece and hands it to parse_mem, which walks from entry
 * to entry and stops at the first fault, keeping what it has decoded. For writing, write_mem has
 * encode_mem build the complete image first, so a refused value leaves the file on disk untouched.
 * Reading understands four value types; writing produces character values alone.
 */
#include "platform/mem_file.h"

#include <bit>
#include <cstdint>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

constexpr std::size_t kEntryHeader = 32;
// The name field includes its terminating NUL, hence the limit of 10 characters for a name; the
// type byte follows directly at offset 11.
constexpr std::size_t kNameBytes = 11;
constexpr std::size_t kTypeByte = 11;
constexpr std::size_t kLengthBytes = 16;
constexpr char kEnd = 26;
constexpr std::size_t kMaxName = 10;
// A memory file holds at most 256 values of at most 64 KiB each; a file
// larger than that is no memory file and is not read.
constexpr std::uint64_t kMaxMemBytes = 256 * (kEntryHeader + 0xFFFF) + 1;

unsigned byte_at(std::string_view bytes, std::size_t pos) {
    return static_cast<unsigned char>(bytes[pos]);
}

// Assembles the bits lowest byte first, so the result does not depend on the machine's byte order.
// The caller must have checked that eight bytes exist from `pos`.
double le_double(std::string_view bytes, std::size_t pos) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(byte_at(bytes, pos + i)) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

// The value type of a type byte; dBase III itself writes the plain letters.
bool type_of(unsigned byte, MemType& type) {
    struct TypeByte {
        unsigned marked;  // as a memory file holds it
        unsigned plain;
        MemType type;
    };
    static constexpr TypeByte kTypes[] = {{195, 'C', MemType::character},
                                          {206, 'N', MemType::numeric},
                                          {196, 'D', MemType::date},
                                          {204, 'L', MemType::logical}};
    for (const TypeByte& t : kTypes) {
        if (byte != t.marked && byte != t.plain) continue;
        type = t.type;
        return true;
    }
    return false;
}

}  // namespace

// Duplicate names are not refused by parse_mem; the first one in file order wins here. The pointer
// leads into `entries` and is good only while that vector is unchanged.
const MemEntry* MemReadResult::find(std::string_view name) const {
    for (const MemEntry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

MemReadResult parse_mem(std::string_view bytes) {
    MemReadResult result;
    result.found = true;
    std::size_t pos = 0;
    for (;;) {
        const std::string which = "entry " + std::to_string(result.entries.size() + 1);
        // Tested at each entry boundary, so empty input ends here too, with `found` true and no
        // entries.
        if (pos >= bytes.size()) {
            result.problem = "file ends without its end byte";
            return result;
        }
        // A byte 26 inside a value does not end the file, because `pos` only stops at entry
        // boundaries. Whatever follows the end byte is ignored.
        if (bytes[pos] == kEnd) return result;
        if (bytes.size() - pos < kEntryHeader) {
            result.problem = which + " is cut short";
            return result;
        }
        const std::string_view header = bytes.substr(pos, kEntryHeader);
        // The search is confined to the name field, so a name without a NUL is refused instead of
        // running on into the type byte.
        const std::size_t nul = header.substr(0, kNameBytes).find('\0');
        if (nul == std::string_view::npos || nul == 0) {
            result.problem = which + " has no name";
            return result;
        }
        MemEntry entry;
        entry.name = std::string(header.substr(0, nul));
        if (!type_of(byte_at(header, kTypeByte), entry.type)) {
            result.problem =
                which + " has unknown type " + std::to_string(byte_at(header, kTypeByte));
            return result;
        }
        std::size_t value_size = 0;
        switch (entry.type) {
            case MemType::character:
                // Low byte first, and the terminating zero is counted: bytes 5 and 1 mean 5 + 256
                // = 261, a text of 260 characters.
                value_size = byte_at(header, kLengthBytes) | byte_at(header, kLengthBytes + 1) << 8;
                break;
            case MemType::numeric:
            case MemType::date:
                value_size = 8;
                break;
            case MemType::logical:
                value_size = 1;
                break;
        }
        const std::size_t value_at = pos + kEntryHeader;
        // The header check above guarantees `value_at` is no larger than the size, so this
        // subtraction cannot wrap around.
        if (bytes.size() - value_at < value_size) {
            result.problem = which + " (" + entry.name + ") is cut short";
            return result;
        }
        const std::string_view value = bytes.substr(value_at, value_size);
        switch (entry.type) {
            case MemType::character:
                // A length of 0 is refused as well: even an empty text is stored as one zero byte.
                if (value.empty() || value.back() != '\0') {
                    result.problem = which + " (" + entry.name + ") has no terminating zero";
                    return result;
                }
                entry.text = std::string(value.substr(0, value.size() - 1));
                break;
            case MemType::numeric:
            case MemType::date:
                entry.number = le_double(value, 0);
                break;
            case MemType::logical:
                entry.logical = value[0] != '\0';
                break;
        }
        result.entries.push_back(std::move(entry));
        pos = value_at + value_size;
    }
}

MemReadResult read_mem(const std::filesystem::path& path) {
    MemReadResult result;
    RegularFile file;
    if (!file.open(path)) {
        // A missing file leaves both `found` false and `error` empty. This depends on the exact
        // wording of RegularFile's message, so the two must change together.
        if (file.error() != "file not found") result.error = file.error();
        return result;
    }
    if (file.size() > kMaxMemBytes) {
        result.error = "is " + std::to_string(file.size()) + " bytes, too large for a memory file";
        return result;
    }
    std::string bytes;
    if (!file.read(0, static_cast<std::size_t>(file.size()), bytes)) {
        result.error = file.error();
        return result;
    }
    return parse_mem(bytes);
}

std::string encode_mem(const std::vector<MemString>& values, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error != nullptr) *error = what;
        return std::string();
    };
    std::string out;
    for (const auto& [name, value] : values) {
        if (name.empty() || name.size() > kMaxName || name.find('\0') != std::string::npos) {
            return fail("bad value name \"" + name + "\"");
        }
        // The terminating zero counts towards the 16-bit length, so the longest text is 65534
        // bytes.
        const std::size_t length = value.size() + 1;
        if (length > 0xFFFF) return fail(name + " is too long to save");
        std::string header(kEntryHeader, '\0');
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            header[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        header[kTypeByte] = static_cast<char>(MemType::character);
        header[kLengthBytes] = static_cast<char>(length & 0xFF);
        header[kLengthBytes + 1] = static_cast<char>(length >> 8);
        out += header;
        out += value;
        out.push_back('\0');
    }
    out.push_back(kEnd);
    return out;
}

bool write_mem(const std::filesystem::path& path, const std::vector<MemString>& values,
               std::string* error) {
    std::string why;
    const std::string bytes = encode_mem(values, &why);
    // Even an empty list encodes to the single end byte, so an empty string can only mean that
    // encode_mem refused a value.
    if (bytes.empty()) {
        if (error != nullptr) *error = why;
        return false;
    }
    if (!write_file_whole(path.string(), bytes, why)) {
        if (error != nullptr) *error = why;
        return false;
    }
    return true;
}

bool write_prntr_mem(const std::filesystem::path& path, std::string_view prcode1s,
                     std::string_view prcode1r, std::string* error) {
    return write_mem(
        path, {{"PRCODE1S", std::string(prcode1s)}, {"PRCODE1R", std::string(prcode1r)}}, error);
}

}  // namespace platform
