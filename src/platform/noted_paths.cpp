#include "platform/noted_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <utility>

namespace platform {

namespace {

// A fixed table, so that the handler reads no memory that may be in the
// middle of being allocated. A place is free, being filled, or noted.
enum State : int { kFree, kFilling, kNoted };

struct Place {
    std::atomic<int> state{kFree};
    NotedPath::Kind kind = NotedPath::Kind::file;
    int fd = -1;                              // a copy's file
    std::atomic<int> write_fd{-1};            // a copy's file, as it is written
    std::atomic<long long> reached{-1};       // a copy's file: how far it was written
    char path[4096]{};
};

constexpr int kPlaces = 32;
constexpr int kEnding[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
bool taken[std::size(kEnding)] = {};
Place places[kPlaces];

void remove_kind(NotedPath::Kind kind) {
    for (Place& p : places) {
        if (p.state.load() != kNoted || p.kind != kind) continue;
        switch (kind) {
            case NotedPath::Kind::copy:
                // No write of any thread reaches the file from here on.
                if (const int w = p.write_fd.exchange(-1); w >= 0) {
                    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
                    if (null >= 0) {
                        (void)::dup2(null, w);
                        ::close(null);
                    }
                }
                // The only copy of the old data goes only once it is back.
                if (put_back_copy(p.fd, p.path, static_cast<off_t>(p.reached.load())))
                    (void)::unlink(p.path);
                break;
            case NotedPath::Kind::file:
                (void)::unlink(p.path);
                break;
            case NotedPath::Kind::folder:
                (void)::rmdir(p.path);
                break;
        }
    }
}

// Writes all of `size` bytes at `at`; false on an error.
bool pwrite_all(int fd, const char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

extern "C" void remove_and_end(int sig) {
    remove_noted_paths();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

namespace {

// Takes a free place for `path` of `kind`, filled by `fill` before it counts
// as noted; -1 where every place is taken or the name is too long.
template <class Fill>
int note(const std::string& path, NotedPath::Kind kind, Fill fill) {
    if (path.size() >= sizeof(Place::path)) return -1;
    for (int k = 0; k < kPlaces; ++k) {
        int expected = kFree;
        if (!places[k].state.compare_exchange_strong(expected, kFilling)) continue;
        places[k].kind = kind;
        fill(places[k]);
        std::memcpy(places[k].path, path.c_str(), path.size() + 1);
        places[k].state.store(kNoted);
        return k;
    }
    return -1;
}

}  // namespace

NotedPath::NotedPath(const std::string& path, Kind kind)
    : slot_(note(path, kind, [](Place&) {})) {}

NotedPath::NotedPath(const std::string& copy, int fd, int write_fd)
    : slot_(note(copy, Kind::copy, [&](Place& p) {
          p.fd = fd;
          p.write_fd.store(write_fd);
          p.reached.store(0);
      })) {}

void NotedPath::closing_write_fd() {
    if (slot_ >= 0) places[slot_].write_fd.store(-1);
}

void NotedPath::reach(off_t end) {
    if (slot_ >= 0) places[slot_].reached.store(end);
}

NotedPath::~NotedPath() {
    forget();
}

NotedPath::NotedPath(NotedPath&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}

NotedPath& NotedPath::operator=(NotedPath&& other) noexcept {
    if (this != &other) {
        forget();
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

void NotedPath::forget() {
    if (slot_ < 0) return;
    places[slot_].state.store(kFree);
    slot_ = -1;
}

void remove_noted_paths() {
    remove_kind(NotedPath::Kind::copy);
    remove_kind(NotedPath::Kind::file);
    remove_kind(NotedPath::Kind::folder);
}

bool put_back_copy(int fd, const char* copy, off_t reached) {
    const int from = ::open(copy, O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    struct stat st {};
    bool ok = ::fstat(from, &st) == 0;
    const off_t length = ok ? st.st_size : 0;
    const off_t back = reached < 0 || reached > length ? length : reached;
    char buffer[16384];
    for (off_t at = 0; ok && at < back;) {
        const auto want = static_cast<std::size_t>(
            back - at < static_cast<off_t>(sizeof buffer) ? back - at : sizeof buffer);
        const ssize_t n = ::pread(from, buffer, want, at);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0 && pwrite_all(fd, buffer, static_cast<std::size_t>(n), at);
        at += n > 0 ? n : 0;
    }
    ::close(from);
    struct stat now {};
    if (ok && (::fstat(fd, &now) != 0 || now.st_size != length)) ok = ::ftruncate(fd, length) == 0;
    return ok && ::fsync(fd) == 0;
}

void remove_noted_paths_on_signals() {
    for (std::size_t k = 0; k < std::size(kEnding); ++k) {
        struct sigaction old {};
        if (::sigaction(kEnding[k], nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction act {};
        act.sa_handler = remove_and_end;
        sigemptyset(&act.sa_mask);
        taken[k] = ::sigaction(kEnding[k], &act, nullptr) == 0;
    }
}

void leave_signals_taken() {
    for (std::size_t k = 0; k < std::size(kEnding); ++k)
        if (std::exchange(taken[k], false)) std::signal(kEnding[k], SIG_DFL);
}

}  // namespace platform
