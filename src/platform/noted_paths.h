#pragma once

#include <sys/types.h>

#include <string>

// The names of what a write has made and not yet finished (a temporary beside
// its target, a scratch folder, the copy of a file's old contents while the
// file is written in place), kept where a signal that ends the program can
// deal with them, so that no end leaves them behind or loses the old data.
namespace platform {

class NotedPath {
  public:
    enum class Kind { file, folder, copy };

    NotedPath() = default;
    // Notes `path` until this is dropped or forget() is called. Where every
    // place is taken, or the name is too long, it is not noted (the write is
    // no worse off than without).
    explicit NotedPath(const std::string& path, Kind kind = Kind::file);
    // Notes `copy`, the copy of the old contents of the file open as `fd`
    // and written through `write_fd` (in place): a signal that ends the
    // program first turns `write_fd` to /dev/null, so that no thread's write
    // reaches the file after it, then puts the old contents back over the
    // file (put_back_copy) and removes the copy; it leaves the copy where
    // they could not be put back.
    NotedPath(const std::string& copy, int fd, int write_fd);
    // For a copy: `write_fd` is about to be closed (its number may then be
    // another file's).
    void closing_write_fd();
    // For a copy: the file's new contents may have reached `end` bytes (from
    // 0); -1: its old length too (it was cut).
    void reach(off_t end);
    ~NotedPath();
    NotedPath(NotedPath&& other) noexcept;
    NotedPath& operator=(NotedPath&& other) noexcept;
    NotedPath(const NotedPath&) = delete;
    NotedPath& operator=(const NotedPath&) = delete;

    void forget();

  private:
    int slot_ = -1;
};

// Takes SIGTERM, SIGHUP, SIGINT and SIGQUIT where their action is the default
// one: the handler removes every noted path (files, then folders) and the
// program then ends of the signal as it would have. An ignored signal stays
// ignored.
void remove_noted_paths_on_signals();
// Gives back the default action to every signal the call above took, for
// code that takes these signals in its own way (the screens).
void leave_signals_taken();

// Puts every noted copy back over its file, then removes the copies put back
// and every other noted path; async-signal-safe, for a handler of a signal
// that ends the program.
void remove_noted_paths();

// Puts the bytes of the file `copy` back over the file open as `fd`, those
// before `reached` (-1: all; beyond it the old bytes were never overwritten,
// and a file-size limit may forbid writing them again), cuts `fd` to the
// copy's length and syncs it; true when that was all done. Async-signal-safe.
bool put_back_copy(int fd, const char* copy, off_t reached);

}  // namespace platform
