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
// A symlink is followed: the file it names is replaced, in that file's own
// folder, and the link stays. A device, FIFO or socket, or an open descriptor
// named as /dev/stdout or /proc/self/fd/N, has no old content to keep and must
// never be replaced by a regular file: it is opened and written directly, and
// every write error is still reported.
//
// Error texts name the target as the caller gave it, and go on after the
// caller's own words, as every cause of the program's messages does:
// "cannot create REPORT.PRN: No such file or directory".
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
    bool open_direct(int fd);

    int fd_ = -1;
    bool failed_ = false;
    bool direct_ = false;  // writing into the target itself, no temporary
    std::string target_;
    std::string path_;  // where the bytes go: the target with its links followed
    std::string temp_;
    std::string error_;
};

// Writes `bytes` as the whole content of `target` through an AtomicFile. False
// with `error` set (naming the file) when anything failed; the old file is then
// unchanged.
bool write_file_whole(const std::string& target, std::string_view bytes, std::string& error);

}  // namespace platform
