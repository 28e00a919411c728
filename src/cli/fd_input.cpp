#include "cli/fd_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ios>

namespace cli {

std::size_t FdInput::read_some(char* s, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd_, s, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        error_ = errno;
        // The stream that reads this buffer catches it and becomes bad.
        throw std::ios_base::failure(std::strerror(error_));
    }
}

FdInput::int_type FdInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kBuffer);
    char* const buf = buf_.get();
    const std::size_t got = read_some(buf, kBuffer);
    if (got == 0) return traits_type::eof();
    setg(buf, buf, buf + got);
    return traits_type::to_int_type(*gptr());
}

std::streamsize FdInput::xsgetn(char* s, std::streamsize n) {
    std::streamsize done = 0;
    // What is buffered first, then straight into the caller's bytes.
    if (const std::streamsize held = egptr() - gptr(); held > 0) {
        done = std::min(held, n);
        std::memcpy(s, gptr(), static_cast<std::size_t>(done));
        gbump(static_cast<int>(done));
    }
    while (done < n) {
        const std::size_t got = read_some(s + done, static_cast<std::size_t>(n - done));
        if (got == 0) break;
        done += static_cast<std::streamsize>(got);
    }
    return done;
}

}  // namespace cli
