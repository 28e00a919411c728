#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Saved-settings files (PRNTR.MEM): named values, each a 32-byte entry header
// followed by the value, and one byte 26 after the last entry.

enum class MemType : unsigned char {
    character = 195,  // 'C' | 0x80
    numeric = 206,    // 'N' | 0x80
    date = 196,       // 'D' | 0x80
    logical = 204,    // 'L' | 0x80
};

struct MemEntry {
    std::string name;  // as stored (capitals)
    MemType type = MemType::character;
    std::string text;      // character: the value's bytes without the terminating zero
    double number = 0;     // numeric: the value; date: its day number
    bool logical = false;  // logical: the value
};

struct MemReadResult {
    bool found = false;  // the file exists and could be read
    // Why something of the file's name is there but could not be read as a
    // memory file ("is a folder, not a file", too large, unreadable); `found`
    // is false then. Empty when the file is simply missing, or was read.
    std::string error;
    // Every entry read whole, in file order, up to where reading stopped.
    std::vector<MemEntry> entries;
    // Empty when the file ended properly with byte 26; otherwise why reading
    // stopped early (the entries before that point are still good).
    std::string problem;

    // The entry called `name` (exact match), or nullptr.
    const MemEntry* find(std::string_view name) const;
};

MemReadResult read_mem(const std::filesystem::path& path);
MemReadResult parse_mem(std::string_view bytes);

// A named character value to save.
using MemString = std::pair<std::string, std::string>;

// The file's bytes for character values, in the order given. Names are
// written in capitals; a name must have 1 to 10 characters and a value fewer
// than 65535 bytes, otherwise `error` is set and the result is empty.
std::string encode_mem(const std::vector<MemString>& values, std::string* error);

// Replaces the file at `path` with `values` in one step; false (with `error`)
// when the values cannot be stored or the file cannot be written.
bool write_mem(const std::filesystem::path& path, const std::vector<MemString>& values,
               std::string* error);

// The printer choice as it is saved: PRCODE1S, then PRCODE1R.
bool write_prntr_mem(const std::filesystem::path& path, std::string_view prcode1s,
                     std::string_view prcode1r, std::string* error);

}  // namespace platform
