#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One column of a dBase III table as its descriptor gives it.
struct DbfField {
    std::string name;  // as stored (up to 10 characters), without the NUL padding
    char type = 'C';   // 'C' character, 'N' numeric, 'D' date, 'L' logical, 'M' memo
    int length = 0;    // bytes in each record
    int decimals = 0;
};

// A dBase III table read whole into memory. Every field value is the field's raw
// bytes exactly as stored: character fields keep their trailing blanks, and
// other types are left for the caller to interpret.
struct DbfTable {
    std::vector<DbfField> fields;
    // The records that are not marked deleted, in file order; each holds one
    // value per field.
    std::vector<std::vector<std::string>> records;

    // The position of the field called `name` (compared without regard to
    // case, as dBase does), or -1 when the table has no such field.
    int field_index(std::string_view name) const;
};

// Either the table or the reason it could not be read; the reason starts with
// the file's name ("PRCODES.DBF: header length 300 is beyond the end of the file ...").
struct DbfReadResult {
    std::optional<DbfTable> table;
    std::string error;  // empty exactly when `table` holds a value

    bool ok() const { return table.has_value(); }
};

// Reads a table file. Never writes anything.
DbfReadResult read_dbf(const std::filesystem::path& path);

// Reads a table from the file's bytes; `label` names the file in error texts.
DbfReadResult parse_dbf(std::string_view bytes, std::string_view label);

}  // namespace platform
