#pragma once

#include <sys/types.h>

#include <string>

#include "platform/noted_paths.h"

namespace platform {

// The old contents of a file written in place, kept on the disk until the
// write is done: a hidden file beside it, ".NAME.PID.N.old" (in TMPDIR, or
// /tmp, when its folder takes no new file), readable by its owner alone.
// It is noted, so that a signal that ends the program puts the old contents
// back over the file before it removes the copy; an end that nothing can
// catch (SIGKILL, a crash, a power cut) leaves the copy, the old data whole.
class OldContents {
  public:
    OldContents() = default;
    ~OldContents() { drop(); }
    OldContents(OldContents&&) noexcept;
    OldContents& operator=(OldContents&&) noexcept;
    OldContents(const OldContents&) = delete;
    OldContents& operator=(const OldContents&) = delete;

    // Copies what `fd`, the file `path` open for reading and writing, holds,
    // and syncs the copy to the disk before anything is written over it; the
    // old contents are put back through a descriptor of this object's own.
    // False with `err` set (an errno value) when no copy could be made: the
    // file must then not be written.
    bool keep(int fd, const std::string& path, int& err);
    // `fd` of keep() is about to be closed.
    void closing() { noted_.closing_write_fd(); }
    bool kept() const { return !copy_.empty(); }
    const std::string& copy() const { return copy_; }

    // The new contents may have reached `end` bytes; reach_all(): the file
    // may have lost its old length too (it was cut).
    void reach(off_t end);
    void reach_all();

    // Puts the old contents back over the file; the copy is then removed.
    // False, the copy kept, when they could not all be put back.
    bool put_back();
    // The write is done: the copy is removed.
    void drop();
    // The copy stays on the disk, no longer noted (its old contents could
    // not be put back): it is the old data.
    void leave();

  private:
    int fd_ = -1;
    std::string copy_;
    off_t reached_ = 0;  // -1: all
    NotedPath noted_;
};

}  // namespace platform
