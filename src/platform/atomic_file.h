#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/noted_paths.h"
#include "platform/old_contents.h"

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
// every write error is still reported. A FIFO waits for its reader as any
// program's output does, unless a WriteWait is installed (write_wait.h): then
// it never blocks, and the wait's cancel gives the write up.
//
// An existing file is replaced only where the user may write it, as a shell's
// ">" would. The new file keeps the old one's permissions, owner and group.
// Where that cannot be done by a new file (the owner or group is not one the
// user may give a file, the folder takes no new name) or must not be (the file
// has other names, which would keep the old data), the file is written in
// place instead: its old contents are copied first to a hidden file on the
// disk (old_contents.h) and put back when the write fails or is dropped, or a
// signal ends the program, so a failure still leaves the old data; the copy
// is removed once the write is done or the old contents are back. A file the
// user may write but not read is written as a shell's ">" writes it, without
// a copy.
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
    // The descriptor the bytes go to, for hints about them (block_reserve.h);
    // -1 when none is open.
    int descriptor() const { return fd_; }
    const std::string& error() const { return error_; }
    const std::string& target() const { return target_; }
    // The write was given up by the installed WriteWait (error() says so too).
    bool cancelled() const { return cancelled_; }

  private:
    enum class Mode {
        temporary,  // a temporary beside the target, renamed over it at commit
        direct,     // a device, FIFO, socket or descriptor, written as it is
        in_place,   // the existing file itself, its old contents kept in `old_`
    };
    void fail(std::string_view what, int err);
    bool open_direct(int fd);
    bool open_fifo();
    bool open_in_place();
    // Puts the old contents back after a failed or dropped write in place;
    // false when they could not be put back (the error then says where they
    // are kept).
    bool restore();

    int fd_ = -1;
    bool failed_ = false;
    bool cancelled_ = false;
    bool waits_ = false;  // a FIFO written through the installed WriteWait
    Mode mode_ = Mode::temporary;
    std::string target_;
    std::string path_;  // where the bytes go: the target with its links followed
    std::string temp_;
    // The temporary, for a signal that ends the program to remove.
    NotedPath noted_;
    std::string error_;
    OldContents old_;          // in place: the file's contents before the write
    off_t written_ = 0;        // in place: bytes of the new contents written
    bool truncated_ = false;   // in place: cut to the new length
};

// Writes `bytes` as the whole content of `target` through an AtomicFile. False
// with `error` set (naming the file) when anything failed; the old file is then
// unchanged.
bool write_file_whole(const std::string& target, std::string_view bytes, std::string& error);

}  // namespace platform
