#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// What a file that is not a regular one is, for the error text.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

}  // namespace

bool RegularFile::open(const std::filesystem::path& path) {
    fd_.reset();
    size_ = 0;
    not_regular_ = false;
    error_.clear();
    // Looked at before it is opened, since opening a device may already do
    // something; and again once open, in case it was swapped meanwhile.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error_ = errno == ENOENT ? std::string("file not found")
                                 : std::string("cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        not_regular_ = true;
        error_ = kind_of(st.st_mode);
        return false;
    }
    // Without O_NONBLOCK a FIFO put in its place would block here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_ = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        not_regular_ = true;
        error_ = kind_of(st.st_mode);
        return false;
    }
    fd_.reset(fd);
    size_ = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool RegularFile::read(std::uint64_t offset, std::size_t length, std::string& bytes) {
    bytes.clear();
    if (fd_.get() < 0) {
        if (error_.empty()) error_ = "cannot be read (not open)";
        return false;
    }
    bytes.resize(length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n =
            ::pread(fd_.get(), bytes.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = std::string("cannot be read (") + std::strerror(errno) + ")";
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

}  // namespace platform
