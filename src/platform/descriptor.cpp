/*
 * Closes owned descriptors and pushes a whole buffer through a descriptor that may take it in
 * pieces. The write loop tries first and polls only after a refusal, so the cancel question and
 * the stall limit matter only while the other end takes nothing.
 */
#include "platform/descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_calls.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// While a write waits on its reader, `cancel` is asked this often.
constexpr milliseconds kCancelSlice{100};

}  // namespace

void Fd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

int write_all(int fd, std::string_view bytes, const WriteCancel& cancel, milliseconds stall) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    auto progress = Clock::now();
    while (left > 0) {
        const ssize_t n = file_call::write(fd, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
            progress = Clock::now();
            continue;
        }
        if (n == 0) return EIO;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        if (cancel && cancel()) return ECANCELED;
        const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - progress);
        if (waited >= stall) return ETIMEDOUT;
        pollfd pfd{fd, POLLOUT, 0};
        // The wait is above zero, as waited is below stall here, and ends no later than the stall:
        // with 30 ms left it is 30 ms, not 100.
        const int r =
            ::poll(&pfd, 1, static_cast<int>(std::min(kCancelSlice, stall - waited).count()));
        if (r < 0 && errno != EINTR) return errno;
        if (r > 0 && (pfd.revents & (POLLERR | POLLNVAL)) != 0 && (pfd.revents & POLLOUT) == 0)
            return EPIPE;
    }
    return 0;
}

}  // namespace platform
