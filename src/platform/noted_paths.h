#pragma once

#include <string>

// The names of what a write has made and not yet finished (a temporary beside
// its target, a scratch folder), kept where a signal that ends the program
// can remove them, so that no end leaves them behind.
namespace platform {

class NotedPath {
  public:
    enum class Kind { file, folder };

    NotedPath() = default;
    // Notes `path` until this is dropped or forget() is called. Where every
    // place is taken, or the name is too long, it is not noted (the write is
    // no worse off than without).
    explicit NotedPath(const std::string& path, Kind kind = Kind::file);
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

// Removes every noted path; async-signal-safe, for a handler of a signal that
// ends the program.
void remove_noted_paths();

}  // namespace platform
