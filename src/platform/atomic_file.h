#pragma once

#include <string>
#include <string_view>

namespace platform {

// A file written whole or not at all. The bytes go to a temporary file in the
// target's folder; only when every byte is written and flushed to the disk is
// the temporary renamed over the target, so a failed write never destroys the
// file that was there before. Dropping an uncommitted AtomicFile removes the
// temporary and leaves the target untouched.
//
// Error texts name the target as the caller gave it, e.g.
// "Cannot create REPORT.PRN: No such file or directory".
class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;

    // Starts writing `target` (abandoning anything open before). False with
    // error() set when the temporary cannot be created.
    bool open(std::string target);
    // Appends bytes; false with error() set when they could not be written. After
    // a failure every later write and the commit fail too.
    bool write(std::string_view bytes);
    // Flushes, closes and renames over the target. False with error() set, the
    // temporary removed and the old target kept, when any step failed.
    bool commit();
    // Drops what was written; the target stays as it was.
    void abandon();

    bool is_open() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    const std::string& target() const { return target_; }

  private:
    void fail(std::string_view what, int err);

    int fd_ = -1;
    bool failed_ = false;
    std::string target_;
    std::string temp_;
    std::string error_;
};

// Writes `bytes` as the whole content of `target` through an AtomicFile. False
// with `error` set (naming the file) when anything failed; the old file is then
// unchanged.
bool write_file_whole(const std::string& target, std::string_view bytes, std::string& error);

}  // namespace platform
