/*
 * Provides the key order of a table, taken from an index file when that file can be shown to fit
 * the table, and sorted afresh otherwise. open_name_order computes a stamp of the table, lets
 * decode_stamped compare the stored header and positions with it, and on a mismatch sorts and, if
 * permitted, writes a new index carrying the same stamp. The two search functions then work on the
 * resulting order. They need the same table and key field it was made from, because an order holds
 * only record positions.
 */
#include "platform/name_index.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace platform {

// PRCODES.NTX, our own layout (all numbers little-endian):
//   0   8  magic "PELVNTX" and byte 26
//   8   4  format version (1)
//  12   8  size of the table file in bytes when the index was built
//  20   4  number of records in the order
//  24   8  FNV-1a checksum of the key column (width, then every key's bytes)
//  32  12  key field name, NUL-padded
//  44   4  key width
//  48  4n  record positions in key order
// An index is used only when all of this matches the table and the positions
// are a permutation in key order; anything else is rebuilt.

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'V', 'N', 'T', 'X', 26};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kFixedPart = 48;
constexpr std::size_t kNameBytes = 12;

// Writes the low `bytes` bytes of the value and drops the rest: 258 in four bytes becomes 2, 1, 0,
// 0.
void put_le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Does no bounds check of its own; callers first make sure the buffer holds the whole fixed part
// or position list.
std::uint64_t get_le(std::string_view in, std::size_t pos, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
    }
    return value;
}

// Keys are mixed in file order, not key order, so moving records with different keys normally
// changes the result too, which matters because the index stores positions.
std::uint64_t key_checksum(const DbfTable& table, int key_field) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char b) {
        // XOR before multiply, wrapping modulo 2^64. Changing this order or the constants would
        // make existing index files mismatch and be rebuilt.
        hash ^= b;
        hash *= 1099511628211ull;
    };
    const auto width = static_cast<std::uint32_t>(table.fields[key_field].length);
    for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>((width >> (8 * i)) & 0xFF));
    for (const auto& record : table.records) {
        for (char c : record[key_field]) mix(static_cast<unsigned char>(c));
    }
    return hash;
}

std::string upper_name(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// What ties an index to one state of one table. encode writes these values and decode_stamped
// compares them, so both sides must get them from stamp_of.
struct TableStamp {
    std::uint64_t file_size = 0;
    std::uint64_t checksum = 0;
    std::string key_name;  // upper case, at most 11 bytes
    std::uint32_t key_width = 0;
};

TableStamp stamp_of(const DbfTable& table, int key, std::uint64_t table_file_size) {
    TableStamp stamp;
    stamp.file_size = table_file_size;
    stamp.checksum = key_checksum(table, key);
    stamp.key_name = upper_name(table.fields[key].name);
    stamp.key_width = static_cast<std::uint32_t>(table.fields[key].length);
    return stamp;
}

std::string encode(const TableStamp& stamp, const std::vector<int>& order) {
    std::string out(kMagic, sizeof kMagic);
    put_le(out, kVersion, 4);
    put_le(out, stamp.file_size, 8);
    put_le(out, order.size(), 4);
    put_le(out, stamp.checksum, 8);
    std::string name = stamp.key_name;
    // The fixed width keeps the key width at offset 32 + 12 = 44, where decode_stamped looks for
    // it.
    name.resize(kNameBytes, '\0');
    out += name;
    put_le(out, stamp.key_width, 4);
    for (int position : order) put_le(out, static_cast<std::uint32_t>(position), 4);
    return out;
}

// Sorting and the check of a stored order must share this comparison, and seek_nearest's must
// agree with it. Otherwise good indexes would be refused or the binary search would miss.
bool keys_less(const DbfTable& table, int key_field, int a, int b) {
    return table.records[a][key_field] < table.records[b][key_field];
}

// The order stored in `bytes`, or a note saying why it cannot be used.
std::optional<std::vector<int>> decode_stamped(std::string_view bytes, const DbfTable& table,
                                               int key_field, const TableStamp& stamp,
                                               std::string& why) {
    // The length test has to come first: the fixed offsets read below reach up to byte 48.
    if (bytes.size() < kFixedPart || bytes.substr(0, 8) != std::string_view(kMagic, 8)) {
        why = "not an index of ours";
        return std::nullopt;
    }
    if (get_le(bytes, 8, 4) != kVersion) {
        why = "index format version " + std::to_string(get_le(bytes, 8, 4));
        return std::nullopt;
    }
    const std::uint64_t count = get_le(bytes, 20, 4);
    std::string name(bytes.substr(32, kNameBytes));
    // Without a NUL, find returns npos, the largest size, so min keeps all 12 bytes.
    name.resize(std::min(name.size(), name.find('\0')));
    if (name != stamp.key_name || get_le(bytes, 44, 4) != stamp.key_width) {
        why = "keyed on another field";
        return std::nullopt;
    }
    // Once `count` equals the number of records, the vectors below are sized by the real table and
    // not by a number taken from the file.
    if (get_le(bytes, 12, 8) != stamp.file_size || count != table.records.size() ||
        get_le(bytes, 24, 8) != stamp.checksum) {
        why = "does not match the table";
        return std::nullopt;
    }
    // For 3 records the file must be exactly 48 + 4 * 3 = 60 bytes, which also keeps the position
    // reads below within the buffer.
    if (bytes.size() != kFixedPart + 4 * count) {
        why = "wrong length";
        return std::nullopt;
    }
    std::vector<int> order(count);
    std::vector<bool> seen(count, false);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t position = get_le(bytes, kFixedPart + 4 * k, 4);
        // The range test must stand before the lookup in `seen`. Since `count` positions are read,
        // all in range and none repeated, they form a permutation.
        if (position >= count || seen[position]) {
            why = "damaged record list";
            return std::nullopt;
        }
        seen[position] = true;
        order[k] = static_cast<int>(position);
        // Equal keys stay in file order, so a good index has exactly one order.
        if (k > 0) {
            const int prev = order[k - 1];
            const int cur = order[k];
            // Comparing neighbours is enough because the rule is transitive. If records 2 and 5
            // have equal keys, the sequence 5, 2 is refused: neither key is less, but 2 < 5.
            if (keys_less(table, key_field, cur, prev) ||
                (!keys_less(table, key_field, prev, cur) && cur < prev)) {
                why = "records out of order";
                return std::nullopt;
            }
        }
    }
    return order;
}

// The index's bytes, read no further than its header says an index of this
// table holds: the fixed part, and the positions only when their count and
// the file's length agree with the table.
bool read_index_bytes(RegularFile& file, std::size_t records, std::string& bytes,
                      std::string& why) {
    if (!file.read(0, kFixedPart, bytes)) {
        why = file.error();
        return false;
    }
    if (bytes.size() < kFixedPart) return true;  // decoding says what is wrong
    const std::uint64_t count = get_le(bytes, 20, 4);
    const std::uint64_t length = kFixedPart + 4 * count;
    // Leaves just the header in `bytes`, and decode_stamped names the reason. With 3 records and a
    // file of 56 bytes, for example, it sees 48 bytes where 60 are due and reports the wrong
    // length.
    if (count != records || file.size() != length) return true;
    // Starts again at offset 0 because decode_stamped expects header and positions in one buffer.
    if (!file.read(0, static_cast<std::size_t>(length), bytes)) {
        why = file.error();
        return false;
    }
    return true;
}

bool key_starts_with(const DbfTable& table, int key_field, int record, char letter) {
    const std::string& key = table.records[record][key_field];
    return !key.empty() && key.front() == letter;
}

}  // namespace

std::optional<std::vector<int>> decode_name_order(std::string_view bytes, const DbfTable& table,
                                                  int key_field, std::uint64_t table_file_size,
                                                  std::string& why) {
    // Must precede stamp_of, which indexes `fields` without a check.
    if (key_field < 0 || key_field >= static_cast<int>(table.fields.size())) {
        why = "no such key field";
        return std::nullopt;
    }
    return decode_stamped(bytes, table, key_field, stamp_of(table, key_field, table_file_size),
                          why);
}

std::vector<int> sort_by_key(const DbfTable& table, int key_field) {
    std::vector<int> order(table.records.size());
    // Starting from file order and sorting stably keeps equal keys in file order, as
    // decode_stamped demands. Keys B, A, B give the order 1, 0, 2.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys_less(table, key_field, a, b); });
    return order;
}

NameOrder open_name_order(const DbfTable& table, const std::filesystem::path& dbf,
                          const std::optional<std::filesystem::path>& ntx,
                          std::string_view key_field, bool may_write) {
    NameOrder result;
    const int key = table.field_index(key_field);
    if (key < 0) {
        result.error = dbf.filename().string() + ": no field " + std::string(key_field);
        return result;
    }
    if (!ntx) {
        result.order = sort_by_key(table, key);
        result.source = IndexSource::in_memory;
        result.note = "no index file wanted; order kept in memory";
        return result;
    }

    std::error_code ec;
    const auto size = std::filesystem::file_size(dbf, ec);
    // If the size cannot be read, the stamp carries 0 instead; the call reports through `ec` and
    // does not throw.
    const TableStamp stamp = stamp_of(table, key, ec ? 0 : static_cast<std::uint64_t>(size));

    const std::string label = ntx->filename().string();
    const bool present = std::filesystem::exists(*ntx, ec);
    // Stands when there is no index file; otherwise the failing open, read or decode step replaces
    // it with its own reason.
    std::string why = "missing";
    if (present) {
        std::string bytes;
        RegularFile file;
        if (!file.open(*ntx)) {
            why = file.error();
            if (file.not_regular()) {
                // Something else stands where the index belongs; it is neither read
                // nor replaced, and the user hears why the order is not kept.
                result.order = sort_by_key(table, key);
                result.source = IndexSource::in_memory;
                result.warning = label + " " + why + "; the names are ordered in memory";
                result.note = result.warning;
                return result;
            }
        } else if (read_index_bytes(file, table.records.size(), bytes, why)) {
            if (auto order = decode_stamped(bytes, table, key, stamp, why)) {
                result.order = std::move(*order);
                result.source = IndexSource::reused;
                return result;
            }
        }
        // Kept if the new index is written; both in-memory outcomes below overwrite it.
        result.note = label + " " + why + ", rebuilt";
    }

    result.order = sort_by_key(table, key);
    if (!may_write) {
        result.source = IndexSource::in_memory;
        result.note = label + " " + why + "; its folder is not written, order kept in memory";
        return result;
    }
    std::string write_error;
    // The order is already in `result`, so a failed write costs only the file: ok() stays true and
    // the caller can go on.
    if (write_file_whole(ntx->string(), encode(stamp, result.order), write_error)) {
        result.source = present ? IndexSource::rebuilt : IndexSource::built;
    } else {
        result.source = IndexSource::in_memory;
        result.note = write_error + "; order kept in memory";
    }
    return result;
}

int seek_nearest(const std::vector<int>& order, const DbfTable& table, int key_field,
                 std::string_view key) {
    // This 0 is no valid position, so callers must check for an empty order before using it.
    if (order.empty()) return 0;
    // A binary search, valid only if `order` is sorted by this key. A prefix sorts before longer
    // keys, so with ASH, ELM, OAK the key "E" gives 1 and "F" gives 2. "Z" runs off the end and is
    // brought back to 2 below.
    const auto it = std::partition_point(order.begin(), order.end(), [&](int record) {
        return std::string_view(table.records[record][key_field]) < key;
    });
    if (it == order.end()) return static_cast<int>(order.size()) - 1;
    return static_cast<int>(it - order.begin());
}

int jump_by_letter(const std::vector<int>& order, const DbfTable& table, int key_field, int current,
                   char letter) {
    // Only the letter is raised to upper case, not the stored keys, so a key beginning with a
    // lower-case letter does not count as a match.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const int next = current + 1;
    // A `current` of -1 is allowed and tries the first record; at the last record the range test
    // fails and the search starts over.
    if (next >= 0 && next < static_cast<int>(order.size()) &&
        key_starts_with(table, key_field, order[next], letter)) {
        return next;
    }
    // With ASH, ELM, EWE, OAK, pressing E at 1 moves to 2; pressing it at 2 meets OAK and comes
    // back to 1. The view points at the local `letter`, which outlives the call.
    return seek_nearest(order, table, key_field, std::string_view(&letter, 1));
}

}  // namespace platform
