#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf_table.h"

namespace platform {

// How the order was obtained.
enum class IndexSource {
    reused,     // the index file matched the table and was used as it is
    built,      // there was no index file; it was built and written
    rebuilt,    // the index file was unreadable or did not match; it was written again
    in_memory,  // no index file could be written (or none was wanted); order computed here
};

// The table's records in key order: `order[k]` is the position in
// `DbfTable::records` of the k-th record.
struct NameOrder {
    std::vector<int> order;
    IndexSource source = IndexSource::in_memory;
    // Why the index was rebuilt or kept in memory, for a log or a test; empty
    // when it was reused or built without trouble.
    std::string note;
    // Set when something that is no regular file (a folder, a FIFO, a device)
    // stands where the index belongs: it is neither read nor replaced, the
    // order is kept in memory, and the user should be told.
    std::string warning;
    // Set when there is no order at all (the key field is not in the table).
    std::string error;

    bool ok() const { return error.empty(); }
};

// Keys compare as the bytes stored in the field, trailing blanks included, in
// plain unsigned byte order (so "Z" sorts before "a"); records with equal keys
// keep their file order.
std::vector<int> sort_by_key(const DbfTable& table, int key_field);

// The order an index file's `bytes` hold for `table` keyed on `key_field`, read
// from a table file of `table_file_size` bytes; nullopt with `why` set when the
// index does not belong to this table or is damaged.
std::optional<std::vector<int>> decode_name_order(std::string_view bytes, const DbfTable& table,
                                                  int key_field, std::uint64_t table_file_size,
                                                  std::string& why);

// Opens the name index `ntx` of the table read from `dbf`, keyed on `key_field`:
// reuses it when it matches the table, otherwise builds it and writes it
// (replacing the file in one step). With no `ntx`, when it may not be written
// (`may_write` false: an index that matches is still used) or when it cannot
// be, the order is computed in memory and returned all the same.
NameOrder open_name_order(const DbfTable& table, const std::filesystem::path& dbf,
                          const std::optional<std::filesystem::path>& ntx,
                          std::string_view key_field, bool may_write = true);

// The nearest-match rule of the list's letter jump: the position in `order` of
// the first record whose key is equal to or sorts after `key` (so "E" finds the
// first name starting with E, or else the name that follows where it would be).
// When `key` sorts after every name, the last position; 0 for an empty order.
int seek_nearest(const std::vector<int>& order, const DbfTable& table, int key_field,
                 std::string_view key);

// The list's jump by first letter: from position `current`, one record forward;
// if that name does not begin with `letter` (already upper case), the
// nearest match of `letter` over the whole order. Pressing the same letter
// again and again therefore steps through the names that begin with it and
// then starts over at the first of them.
int jump_by_letter(const std::vector<int>& order, const DbfTable& table, int key_field, int current,
                   char letter);

}  // namespace platform
