/*
 * Feeds an input stream from a file descriptor through one 64 KiB buffer, keeping a failed read
 * apart from the end of the input. Single characters and small refills come through underflow,
 * while bulk reads empty the buffer and then go straight to the descriptor; both get their bytes
 * from read_some. The descriptor can therefore stand ahead of the reader by what is still
 * buffered, and seekoff corrects for that.
 */
#include "cli/fd_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ios>

namespace cli {

// For n above 0, a result of 0 means the end of the input. Fewer than n bytes is normal, so xsgetn
// loops.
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

FdInput::pos_type FdInput::seekoff(off_type off, std::ios_base::seekdir dir,
                                   std::ios_base::openmode) {
    const pos_type none = pos_type(off_type(-1));
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return none;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return none;
    // Where the reader stands: the descriptor's place less what is buffered.
    const off_t here = at - static_cast<off_t>(egptr() - gptr());
    // A tell keeps the buffer: with the descriptor at 65536 and 65000 bytes unread, it answers
    // 536.
    if (dir == std::ios_base::cur && off == 0) return pos_type(here);
    const off_t to = dir == std::ios_base::beg   ? static_cast<off_t>(off)
                     : dir == std::ios_base::cur ? here + static_cast<off_t>(off)
                                                 : st.st_size + static_cast<off_t>(off);
    if (to < 0 || ::lseek(fd_, to, SEEK_SET) < 0) return none;
    // Emptied only once lseek has succeeded, so a refused seek leaves the buffered bytes readable.
    setg(nullptr, nullptr, nullptr);
    return pos_type(to);
}

FdInput::pos_type FdInput::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

}  // namespace cli
