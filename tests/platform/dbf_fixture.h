#pragma once

// Small dBase III tables and scratch folders for the table, index and
// saved-settings tests.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

struct FixtureField {
    std::string name;
    char type = 'C';
    int length = 0;
};

struct FixtureRow {
    std::vector<std::string> values;  // padded with blanks to the field widths
    bool deleted = false;
};

inline void put_le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The bytes of a well-formed table: header, descriptors, 0x0D, records, 0x1A.
inline std::string dbf_bytes(const std::vector<FixtureField>& fields,
                             const std::vector<FixtureRow>& rows, bool end_byte = true) {
    int record_length = 1;
    for (const auto& f : fields) record_length += f.length;
    std::string out;
    out.push_back(0x03);
    out += std::string("\x5F\x01\x02", 3);
    put_le(out, rows.size(), 4);
    put_le(out, 32 + 32 * fields.size() + 1, 2);
    put_le(out, static_cast<std::uint64_t>(record_length), 2);
    out.append(20, '\0');
    for (const auto& f : fields) {
        std::string d(32, '\0');
        d.replace(0, f.name.size(), f.name);
        d[11] = f.type;
        d[16] = static_cast<char>(f.length);
        out += d;
    }
    out.push_back(0x0D);
    for (const auto& row : rows) {
        out.push_back(row.deleted ? '*' : ' ');
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string v = i < row.values.size() ? row.values[i] : "";
            v.resize(static_cast<std::size_t>(fields[i].length), ' ');
            out += v;
        }
    }
    if (end_byte) out.push_back(0x1A);
    return out;
}

// The shape of PRCODES.DBF with narrow fields, so expected values stay short.
inline std::vector<FixtureField> printer_fields() {
    return {{"PR_NAME", 'C', 12}, {"PR_COMPR", 'C', 6}, {"PR_SETUP", 'C', 4}};
}

using testing_support::TempDir;

// What may stand under a data file's name without being a file: a folder, a
// FIFO (opening it to read would wait for a writer), a link to /dev/zero (it
// reads without end).
enum class NotAFile { folder, fifo, endless_device };

inline void make_not_a_file(const std::filesystem::path& path, NotAFile kind) {
    switch (kind) {
        case NotAFile::folder:
            std::filesystem::create_directory(path);
            break;
        case NotAFile::fifo:
            ::mkfifo(path.c_str(), 0644);
            break;
        case NotAFile::endless_device:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
    }
}

inline const char* not_a_file_name(NotAFile kind) {
    switch (kind) {
        case NotAFile::folder:
            return "folder";
        case NotAFile::fifo:
            return "FIFO";
        case NotAFile::endless_device:
            return "link to /dev/zero";
    }
    return "";
}

constexpr NotAFile kNotFiles[] = {NotAFile::folder, NotAFile::fifo, NotAFile::endless_device};

// A file of `size` bytes that starts with `head` and holds no data after it
// (a hole), so that a gigabyte costs nothing on the disk.
inline void write_sparse(const std::filesystem::path& path, const std::string& head,
                         std::uintmax_t size) {
    testing_support::write_file(path, head);
    std::filesystem::resize_file(path, size);
}

}  // namespace testing_support
