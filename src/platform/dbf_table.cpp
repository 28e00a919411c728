/*
 * Turns the bytes of a dBase III file into rows of raw strings, or into a one-line reason why that
 * cannot be done. A path is read in two steps: the fixed 32-byte header first, then no more bytes
 * than that header claims. Reading from a path and reading from bytes in memory end in the same
 * parser, which checks the header's lengths and counts against each other and against the file
 * size before it cuts records with them. A failure comes back as text, without a partly filled
 * table.
 */
#include "platform/dbf_table.h"

#include <algorithm>
#include <cstdint>

#include "platform/regular_file.h"

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kTerminator = 0x0D;
constexpr char kDeleted = '*';
// No table of printer models comes near this; a header that claims more is
// refused before its records are read.
constexpr std::uint64_t kMaxTableBytes = 16u << 20;

// The cast matters where char is signed: 0x83 would otherwise come back as 4294967171 instead of
// 131 and match no version check. The position is not checked; callers keep it inside the bytes.
unsigned byte_at(std::string_view bytes, std::size_t pos) {
    return static_cast<unsigned char>(bytes[pos]);
}

// Low byte first: 0x81 followed by 0x01 gives 129 + 256 = 385.
unsigned le16(std::string_view bytes, std::size_t pos) {
    return byte_at(bytes, pos) | byte_at(bytes, pos + 1) << 8;
}

std::uint32_t le32(std::string_view bytes, std::size_t pos) {
    return static_cast<std::uint32_t>(le16(bytes, pos)) |
           static_cast<std::uint32_t>(le16(bytes, pos + 2)) << 16;
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

DbfReadResult failure(std::string_view label, const std::string& what) {
    DbfReadResult result;
    result.error = std::string(label) + ": " + what;
    return result;
}

std::string hex_byte(unsigned b) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(b >> 4) & 0xF] + digits[b & 0xF];
}

}  // namespace

// When two fields share a name, the first one is found.
int DbfTable::field_index(std::string_view name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& f = fields[i].name;
        if (f.size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < f.size() && same; ++k) {
            same = ascii_upper(f[k]) == ascii_upper(name[k]);
        }
        if (same) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The table in `bytes`, the first part of a file of `size` bytes: at least as
// much of it as the header says the table needs.
DbfReadResult parse_sized(std::string_view bytes, std::string_view label, std::uint64_t size) {
    if (size == 0) return failure(label, "the file is empty");
    if (size < kHeaderSize) {
        return failure(label, "header is " + std::to_string(size) +
                                  " bytes, a table header needs " + std::to_string(kHeaderSize));
    }
    const unsigned version = byte_at(bytes, 0);
    if (version != 0x03 && version != 0x83) {
        return failure(label, "not a dBase III table (version byte " + hex_byte(version) + ")");
    }
    // Held in 64 bits so that the arithmetic below cannot wrap: even 4294967295 records of 65535
    // bytes stay under 2^48.
    const std::uint64_t record_count = le32(bytes, 4);
    const std::uint64_t header_length = le16(bytes, 8);
    const std::uint64_t record_length = le16(bytes, 10);

    if (header_length > size) {
        return failure(label, "header length " + std::to_string(header_length) +
                                  " is beyond the end of the file (" + std::to_string(size) +
                                  " bytes)");
    }
    if (header_length < kHeaderSize + 1) {
        return failure(label, "header length " + std::to_string(header_length) +
                                  " leaves no room for field descriptors");
    }

    DbfTable table;
    std::uint64_t field_bytes = 0;
    std::size_t pos = kHeaderSize;
    for (;;) {
        if (pos < header_length && byte_at(bytes, pos) == kTerminator) break;
        // A descriptor is taken only when at least one header byte is left after it for the
        // terminator. A table with one field has a header of 32 + 32 + 1 = 65 bytes: at position
        // 32 the sum 64 is below 65, so the descriptor is read, and the terminator is found at 64.
        if (pos + kDescriptorSize >= header_length) {
            return failure(label, "field descriptors do not end with 0x0D within the " +
                                      std::to_string(header_length) + "-byte header");
        }
        const std::string_view d = bytes.substr(pos, kDescriptorSize);
        DbfField field;
        // The name ends at its first NUL, and bytes behind that are ignored; without a NUL all 11
        // bytes are the name.
        const std::size_t nul = d.substr(0, 11).find('\0');
        field.name = std::string(d.substr(0, nul == std::string_view::npos ? 11 : nul));
        field.type = d[11];
        // Clipper stores character fields longer than 255 bytes with the high
        // byte of the length in the decimals byte; dBase III leaves it zero there.
        if (field.type == 'C') {
            // A length of 300 arrives as 44 in byte 16 and 1 in byte 17, 44 + 256. Byte 17 is used
            // up by this, so decimals keeps its 0.
            field.length = static_cast<int>(le16(d, 16));
        } else {
            field.length = static_cast<int>(byte_at(d, 16));
            field.decimals = static_cast<int>(byte_at(d, 17));
        }
        const std::string number = std::to_string(table.fields.size() + 1);
        if (field.name.empty()) return failure(label, "field " + number + " has no name");
        if (field.length == 0) {
            return failure(label, "field " + field.name + " has length 0");
        }
        field_bytes += static_cast<std::uint64_t>(field.length);
        table.fields.push_back(std::move(field));
        pos += kDescriptorSize;
    }
    if (table.fields.empty()) return failure(label, "the table has no fields");
    // The 1 is the deletion mark in front of each record, so fields of 10, 30 and 50 bytes need a
    // record length of 91. The loop over the records relies on this equality: it cuts the fields
    // one after the other with no further check.
    if (record_length != 1 + field_bytes) {
        return failure(label, "record length " + std::to_string(record_length) +
                                  " does not match the fields (1 + " + std::to_string(field_bytes) +
                                  " = " + std::to_string(1 + field_bytes) + ")");
    }
    // The closing byte 26 is not counted, so a file without it is accepted. A 65-byte header and 3
    // records of 11 bytes need 98 bytes.
    const std::uint64_t needed = header_length + record_count * record_length;
    if (needed > size) {
        return failure(label, "record count " + std::to_string(record_count) + " needs " +
                                  std::to_string(needed) + " bytes, file has " +
                                  std::to_string(size));
    }

    // The count is bounded by now: a record takes at least 2 bytes and all of them fit in the
    // file, so a false count cannot ask for a huge reservation.
    table.records.reserve(static_cast<std::size_t>(record_count));
    for (std::uint64_t r = 0; r < record_count; ++r) {
        std::size_t at = static_cast<std::size_t>(header_length + r * record_length);
        // A skipped record leaves no gap, so a position in `records` is not the record's number in
        // the file once one has been dropped.
        if (bytes[at] == kDeleted) continue;
        ++at;
        std::vector<std::string> record;
        record.reserve(table.fields.size());
        for (const DbfField& field : table.fields) {
            const auto length = static_cast<std::size_t>(field.length);
            record.emplace_back(bytes.substr(at, length));
            at += length;
        }
        table.records.push_back(std::move(record));
    }
    // Whatever follows the records (normally one byte 26) is not part of the table.
    DbfReadResult result;
    result.table = std::move(table);
    return result;
}

}  // namespace

DbfReadResult parse_dbf(std::string_view bytes, std::string_view label) {
    return parse_sized(bytes, label, bytes.size());
}

DbfReadResult read_dbf(const std::filesystem::path& path) {
    const std::string label = path.filename().string();
    RegularFile file;
    if (!file.open(path)) return failure(label, file.error());
    std::string head;
    if (!file.read(0, kHeaderSize, head)) return failure(label, file.error());
    const std::uint64_t size = file.size();
    // Here the parser is called for its error text only. It returns before it looks past the bytes
    // in `head`, which is why the full file size may go with them.
    if (head.size() < kHeaderSize || (byte_at(head, 0) != 0x03 && byte_at(head, 0) != 0x83)) {
        return parse_sized(head, label, head.size() < kHeaderSize ? head.size() : size);
    }
    // Only as much as the header says the table holds is read: a file far larger
    // than its table (or a header that claims a huge one) costs nothing.
    const std::uint64_t header_length = std::max<std::uint64_t>(le16(head, 8), kHeaderSize);
    // One operand is widened first, or the product would be taken in 32 bits and could wrap to a
    // small number that passes the limit below.
    const std::uint64_t needed = header_length + std::uint64_t{le32(head, 4)} * le16(head, 10);
    const std::uint64_t wanted = std::min(size, needed);
    if (wanted > kMaxTableBytes) {
        return failure(label, "header claims " + std::to_string(le32(head, 4)) + " records of " +
                                  std::to_string(le16(head, 10)) +
                                  " bytes, more than a table of printer models holds");
    }
    std::string bytes;
    if (!file.read(0, static_cast<std::size_t>(wanted), bytes)) return failure(label, file.error());
    // A file cut shorter while it was read is as long as what was read.
    return parse_sized(bytes, label, bytes.size() < wanted ? bytes.size() : size);
}

}  // namespace platform
