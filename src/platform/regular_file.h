#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/descriptor.h"

namespace platform {

// A data file (table, index, memory file) opened to be read. Only a regular
// file is opened: a folder, a FIFO, a device or a link to one is refused before
// a byte is read, so that nothing blocks in the open or reads without end. The
// caller reads no more than the file's own header says it holds.
class RegularFile {
  public:
    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False with error() set: "file not found", "is a folder, not a file",
    // "is a FIFO, not a file", "is a device, not a file", "cannot be opened (...)".
    bool open(const std::filesystem::path& path);
    // The file's size when it was opened.
    std::uint64_t size() const { return size_; }
    // Up to `length` bytes from `offset` into `bytes` (fewer only at the end of
    // the file); false with error() set when the file cannot be read.
    bool read(std::uint64_t offset, std::size_t length, std::string& bytes);
    const std::string& error() const { return error_; }
    // The file was there but is no regular file (as opposed to missing or unreadable).
    bool not_regular() const { return not_regular_; }

  private:
    Fd fd_;
    std::uint64_t size_ = 0;
    bool not_regular_ = false;
    std::string error_;
};

}  // namespace platform
