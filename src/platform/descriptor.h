#pragma once

#include <chrono>
#include <functional>
#include <string_view>
#include <utility>

namespace platform {

// A descriptor closed when the object goes, whatever way it goes.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);

  private:
    int fd_;
};

// Asked while a write waits for the other end to take bytes; true gives up.
using WriteCancel = std::function<bool()>;

// How long a write waits without a byte taken before it gives up: for ever.
inline constexpr std::chrono::milliseconds kNoStall = std::chrono::milliseconds::max();

// Writes every byte of `bytes` to `fd` through the file-call layer, going on
// after an interrupted or partial write. A descriptor that takes no more now
// (O_NONBLOCK) is waited for, `cancel` asked every 100 ms meanwhile. 0 when all
// went out, otherwise the errno: ECANCELED when `cancel` gave up, ETIMEDOUT
// after `stall` without progress, EPIPE when the reader has gone, EIO for a
// write that took nothing. Into a pipe, FIFO or socket the caller holds
// SIGPIPE off meanwhile (sigpipe_guard.h), so that a reader gone is EPIPE and
// not the end of the program.
int write_all(int fd, std::string_view bytes, const WriteCancel& cancel = {},
              std::chrono::milliseconds stall = kNoStall);

}  // namespace platform
