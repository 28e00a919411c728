#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/descriptor.h"
#include "platform/file_calls.h"
#include "platform/sigpipe_guard.h"
#include "platform/write_target.h"
#include "platform/write_wait.h"

namespace platform {

namespace {

std::atomic<unsigned> temp_counter{0};
std::atomic<WriteWait*> g_write_wait{nullptr};

// How often a FIFO without a reader is tried again while a WriteWait waits.
constexpr useconds_t kReaderPollUs = 100'000;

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

// Whether the user may write `path` as the kernel would judge an open for
// writing; 0 or the errno (EACCES, EROFS, ...).
int write_permission(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The installed WriteWait, begun at the first wait and ended with the object.
class Waiting {
  public:
    Waiting(WriteWait* wait, const std::string& target) : wait_(wait), target_(target) {}
    ~Waiting() {
        if (begun_) wait_->end();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    // True when the user gives the write up.
    bool cancel() {
        if (wait_ == nullptr) return false;
        if (!begun_) {
            begun_ = true;
            wait_->begin(target_);
        }
        return wait_->cancel();
    }

  private:
    WriteWait* wait_;
    const std::string& target_;
    bool begun_ = false;
};

}  // namespace

WriteWait* set_write_wait(WriteWait* wait) {
    return g_write_wait.exchange(wait);
}

WriteWait* write_wait() {
    return g_write_wait.load();
}

AtomicFile::~AtomicFile() {
    abandon();
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      failed_(other.failed_),
      cancelled_(other.cancelled_),
      waits_(other.waits_),
      mode_(std::exchange(other.mode_, Mode::temporary)),
      target_(std::move(other.target_)),
      path_(std::move(other.path_)),
      temp_(std::move(other.temp_)),
      noted_(std::move(other.noted_)),
      error_(std::move(other.error_)),
      old_(std::move(other.old_)),
      written_(other.written_),
      truncated_(other.truncated_) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        abandon();
        fd_ = std::exchange(other.fd_, -1);
        failed_ = other.failed_;
        cancelled_ = other.cancelled_;
        waits_ = other.waits_;
        mode_ = std::exchange(other.mode_, Mode::temporary);
        target_ = std::move(other.target_);
        path_ = std::move(other.path_);
        temp_ = std::move(other.temp_);
        noted_ = std::move(other.noted_);
        error_ = std::move(other.error_);
        old_ = std::move(other.old_);
        written_ = other.written_;
        truncated_ = other.truncated_;
    }
    return *this;
}

void AtomicFile::fail(std::string_view what, int err) {
    if (!failed_) {
        error_ = std::string(what) + " " + target_ + ": " + std::strerror(err);
        if (err == ECANCELED) cancelled_ = true;
    }
    failed_ = true;
}

bool AtomicFile::open(std::string target) {
    abandon();
    target_ = std::move(target);
    error_.clear();
    failed_ = false;
    cancelled_ = false;
    waits_ = false;
    mode_ = Mode::temporary;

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
            if (where.fifo && write_wait() != nullptr) return open_fifo();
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
    if (where.exists) {
        // As a shell's ">" would refuse it; root may write any file.
        if (const int err = write_permission(path_)) {
            fail("cannot write", err);
            return false;
        }
        // A new file would split the name from the file's other names.
        if (where.links > 1) return open_in_place();
    }
    // Long names would push the temporary past the file-name limit.
    const std::string stem = name.size() > 200 ? name.substr(0, 200) : name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned n = temp_counter.fetch_add(1);
        std::string temp = (folder == "/" ? "/" : folder + "/") + "." + stem + "." +
                           std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
        // Noted before it is made, so that no signal comes between the two; the
        // name is this process's own (a file of that name is a dead one's).
        noted_ = NotedPath(temp);
        const int fd =
            file_call::create(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            noted_.forget();
            // A file the user may write in a folder that takes no new name.
            if (where.exists && (errno == EACCES || errno == EPERM)) return open_in_place();
            if (errno == EEXIST) continue;
            fail("cannot create", errno);
            return false;
        }
        if (where.exists) {
            // The old file's owner and group where the user may give them (root
            // always); otherwise the file itself is written, and keeps them.
            struct stat st {};
            const bool same = ::fstat(fd, &st) == 0 && st.st_uid == where.uid &&
                              st.st_gid == where.gid;
            if (!same && ::fchown(fd, where.uid, where.gid) != 0) {
                ::close(fd);
                ::unlink(temp.c_str());
                noted_.forget();
                return open_in_place();
            }
            // After the owner: a change of owner clears the set-ID bits.
            (void)::fchmod(fd, where.mode);
        }
        fd_ = fd;
        temp_ = std::move(temp);
        return true;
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
    mode_ = Mode::direct;
    return true;
}

bool AtomicFile::open_fifo() {
    // Without a reader a FIFO opened without blocking says ENXIO at once; it is
    // tried again until one comes or the user gives up.
    Waiting waiting(write_wait(), target_);
    for (;;) {
        const int fd =
            file_call::create(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd >= 0 || errno != ENXIO) {
            waits_ = fd >= 0;
            return open_direct(fd);
        }
        if (waiting.cancel()) {
            fail("cannot create", ECANCELED);
            return false;
        }
        ::usleep(kReaderPollUs);
    }
}

bool AtomicFile::open_in_place() {
    mode_ = Mode::in_place;
    written_ = 0;
    truncated_ = false;
    // Read as well, to keep a copy; a file the user may only write is written
    // as a shell's ">" writes it, without one.
    bool readable = true;
    int fd = file_call::create(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = file_call::create(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    }
    if (fd < 0) {
        mode_ = Mode::temporary;
        fail("cannot write", errno);
        return false;
    }
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) err = EINVAL;
    // The old contents on the disk before a byte of them is written over.
    if (err == 0 && readable) (void)old_.keep(fd, path_, err);
    if (err != 0) {
        ::close(fd);
        mode_ = Mode::temporary;
        fail("cannot write", err);
        return false;
    }
    fd_ = fd;
    return true;
}

bool AtomicFile::restore() {
    if (!old_.kept()) {
        if (written_ == 0 && !truncated_) return true;
        error_ += "; its old contents could not all be put back";
        return false;
    }
    if (old_.put_back()) return true;
    error_ += "; its old contents are kept in " + old_.copy();
    old_.leave();
    return false;
}

bool AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) {
        if (!failed_) fail("cannot write", EBADF);
        return false;
    }
    if (failed_) return false;
    int err = 0;
    // What a failure, or a signal, must put back reaches this far at most.
    if (mode_ == Mode::in_place) old_.reach(written_ + static_cast<off_t>(bytes.size()));
    if (mode_ == Mode::direct) {
        // A FIFO or socket whose reader has gone is a write error, not the end
        // of the program; a FIFO opened for a WriteWait is waited for through it.
        SigpipeGuard guard;
        Waiting waiting(waits_ ? write_wait() : nullptr, target_);
        err = write_all(fd_, bytes, [&waiting] { return waiting.cancel(); });
    } else {
        err = write_all(fd_, bytes);
    }
    if (err != 0) {
        fail("cannot write", err);
        return false;
    }
    if (mode_ == Mode::in_place) written_ += static_cast<off_t>(bytes.size());
    return true;
}

bool AtomicFile::commit() {
    if (fd_ < 0) {
        if (!failed_) fail("cannot write", EBADF);
        return false;
    }
    if (mode_ == Mode::direct) {
        // What went out is out: a device or a pipe has no old content to keep
        // and nothing to sync.
        if (file_call::close(std::exchange(fd_, -1)) != 0 && !failed_) fail("cannot write", errno);
        mode_ = Mode::temporary;
        return !failed_;
    }
    if (mode_ == Mode::in_place) {
        if (!failed_) {
            // Cut: the old bytes past the new length are gone from the file.
            old_.reach_all();
            if (file_call::truncate(fd_, written_) == 0) {
                truncated_ = true;
            } else {
                fail("cannot write", errno);
            }
        }
        if (!failed_ && file_call::flush(fd_) != 0) fail("cannot write", errno);
        // The copy keeps a descriptor of its own to put the old contents
        // back with, after a failed close too.
        old_.closing();
        if (file_call::close(std::exchange(fd_, -1)) != 0 && !failed_) fail("cannot write", errno);
        if (failed_) (void)restore();
        old_.drop();
        mode_ = Mode::temporary;
        return !failed_;
    }
    if (!failed_ && file_call::flush(fd_) != 0) fail("cannot write", errno);
    const int fd = std::exchange(fd_, -1);
    if (file_call::close(fd) != 0 && !failed_) fail("cannot write", errno);
    if (!failed_ && file_call::rename(temp_.c_str(), path_.c_str()) != 0)
        fail("cannot replace", errno);
    if (failed_) {
        ::unlink(temp_.c_str());
        noted_.forget();
        temp_.clear();
        return false;
    }
    noted_.forget();
    temp_.clear();
    // Makes the rename last; a folder that cannot be opened or synced is not
    // an error of the write itself, the data is already in the file.
    (void)file_call::sync_folder(split_path(path_).first.c_str());
    return true;
}

void AtomicFile::abandon() {
    if (fd_ >= 0) {
        if (mode_ == Mode::in_place) {
            (void)restore();
            old_.closing();
        }
        ::close(std::exchange(fd_, -1));
        if (mode_ == Mode::temporary) ::unlink(temp_.c_str());
    }
    noted_.forget();
    mode_ = Mode::temporary;
    old_.drop();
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
