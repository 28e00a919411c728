#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/file_calls.h"
#include "platform/sigpipe_guard.h"
#include "platform/write_target.h"

namespace platform {

namespace {

std::atomic<unsigned> temp_counter{0};

// Makes the rename durable; a folder that cannot be opened or synced is not an
// error of the write itself, the data is already in the file.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A socket of the file system, connected to as a stream, or as datagrams where
// that is what it takes; -1 with errno set when neither is accepted.
int connect_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    path.copy(address.sun_path, path.size());
    int err = ECONNREFUSED;
    for (const int type : {SOCK_STREAM, SOCK_DGRAM}) {
        const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        err = errno;
        ::close(fd);
        if (err != EPROTOTYPE) break;
    }
    errno = err;
    return -1;
}

}  // namespace

AtomicFile::~AtomicFile() {
    abandon();
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      failed_(other.failed_),
      direct_(std::exchange(other.direct_, false)),
      target_(std::move(other.target_)),
      path_(std::move(other.path_)),
      temp_(std::move(other.temp_)),
      error_(std::move(other.error_)) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        abandon();
        fd_ = std::exchange(other.fd_, -1);
        failed_ = other.failed_;
        direct_ = std::exchange(other.direct_, false);
        target_ = std::move(other.target_);
        path_ = std::move(other.path_);
        temp_ = std::move(other.temp_);
        error_ = std::move(other.error_);
    }
    return *this;
}

void AtomicFile::fail(std::string_view what, int err) {
    if (!failed_) {
        error_ = std::string(what) + " " + target_ + ": " + std::strerror(err);
    }
    failed_ = true;
}

bool AtomicFile::open(std::string target) {
    abandon();
    target_ = std::move(target);
    error_.clear();
    failed_ = false;
    direct_ = false;

    if (target_.empty()) {
        fail("cannot create", ENOENT);
        return false;
    }
    WriteTarget where;
    if (int err = 0; !find_write_target(target_, where, err)) {
        fail("cannot create", err);
        return false;
    }
    path_ = where.path;
    switch (where.kind) {
        case WriteTarget::Kind::folder:
            // It would only fail at the rename, after all the writing.
            fail("cannot create", EISDIR);
            return false;
        case WriteTarget::Kind::descriptor:
            return open_direct(::fcntl(where.fd, F_DUPFD_CLOEXEC, 0));
        case WriteTarget::Kind::node:
            // A FIFO waits here for its reader, as any program writing to one does.
            return open_direct(
                file_call::create(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0));
        case WriteTarget::Kind::socket:
            return open_direct(connect_socket(path_));
        case WriteTarget::Kind::file:
            break;
    }

    auto [folder, name] = split_path(path_);
    if (name.empty()) {
        fail("cannot create", EISDIR);
        return false;
    }
    // Long names would push the temporary past the file-name limit.
    const std::string stem = name.size() > 200 ? name.substr(0, 200) : name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned n = temp_counter.fetch_add(1);
        std::string temp = (folder == "/" ? "/" : folder + "/") + "." + stem + "." +
                           std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
        const int fd =
            file_call::create(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = std::move(temp);
            // An existing file keeps its permissions.
            if (where.exists) (void)::fchmod(fd_, where.mode);
            return true;
        }
        if (errno != EEXIST) {
            fail("cannot create", errno);
            return false;
        }
    }
    fail("cannot create", EEXIST);
    return false;
}

bool AtomicFile::open_direct(int fd) {
    if (fd < 0) {
        fail("cannot create", errno);
        return false;
    }
    fd_ = fd;
    direct_ = true;
    return true;
}

bool AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) {
        if (!failed_) fail("cannot write", EBADF);
        return false;
    }
    if (failed_) return false;
    // A FIFO or socket whose reader has gone is a write error, not the end of
    // the program.
    std::optional<SigpipeGuard> guard;
    if (direct_) guard.emplace();
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = file_call::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", errno);
            return false;
        }
        if (n == 0) {
            fail("cannot write", EIO);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::commit() {
    if (fd_ < 0) {
        if (!failed_) fail("cannot write", EBADF);
        return false;
    }
    if (direct_) {
        // What went out is out: a device or a pipe has no old content to keep
        // and nothing to sync.
        if (file_call::close(std::exchange(fd_, -1)) != 0 && !failed_) fail("cannot write", errno);
        direct_ = false;
        return !failed_;
    }
    if (!failed_ && file_call::flush(fd_) != 0) fail("cannot write", errno);
    const int fd = std::exchange(fd_, -1);
    if (file_call::close(fd) != 0 && !failed_) fail("cannot write", errno);
    if (!failed_ && file_call::rename(temp_.c_str(), path_.c_str()) != 0)
        fail("cannot replace", errno);
    if (failed_) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    sync_folder(split_path(path_).first);
    return true;
}

void AtomicFile::abandon() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
        if (!direct_) ::unlink(temp_.c_str());
    }
    direct_ = false;
    temp_.clear();
}

bool write_file_whole(const std::string& target, std::string_view bytes, std::string& error) {
    AtomicFile file;
    if (file.open(target) && file.write(bytes) && file.commit()) {
        error.clear();
        return true;
    }
    error = file.error();
    return false;
}

}  // namespace platform
