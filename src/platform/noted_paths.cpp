#include "platform/noted_paths.h"

#include <unistd.h>

#include <atomic>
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
    char path[4096]{};
};

constexpr int kPlaces = 32;
constexpr int kEnding[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
bool taken[std::size(kEnding)] = {};
Place places[kPlaces];

void remove_kind(NotedPath::Kind kind) {
    for (Place& p : places) {
        if (p.state.load() != kNoted || p.kind != kind) continue;
        if (kind == NotedPath::Kind::file)
            (void)::unlink(p.path);
        else
            (void)::rmdir(p.path);
    }
}

extern "C" void remove_and_end(int sig) {
    remove_noted_paths();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

NotedPath::NotedPath(const std::string& path, Kind kind) {
    if (path.size() >= sizeof(Place::path)) return;
    for (int k = 0; k < kPlaces; ++k) {
        int expected = kFree;
        if (!places[k].state.compare_exchange_strong(expected, kFilling)) continue;
        places[k].kind = kind;
        std::memcpy(places[k].path, path.c_str(), path.size() + 1);
        places[k].state.store(kNoted);
        slot_ = k;
        return;
    }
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
    remove_kind(NotedPath::Kind::file);
    remove_kind(NotedPath::Kind::folder);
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
