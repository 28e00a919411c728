#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/byte_source.h"

namespace terminal {

bool FdByteSource::wait(int timeout_ms) {
    struct pollfd pfd {
        fd_, POLLIN, 0
    };
    // A hang-up or an error is "there to read" too: the read then says so.
    return ::poll(&pfd, 1, timeout_ms) > 0 && pfd.revents != 0;
}

long FdByteSource::read(char* into, std::size_t size) {
    const ssize_t n = ::read(fd_, into, size);
    if (n > 0) return static_cast<long>(n);
    if (n == 0) return 0;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return -1;
    return 0;  // EIO and the like: the terminal is gone
}

}  // namespace terminal
