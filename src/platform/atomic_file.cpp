#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_calls.h"

namespace platform {

namespace {

std::atomic<unsigned> temp_counter{0};

// The folder part of a path ("." when there is none) and the name part.
std::pair<std::string, std::string> split_path(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    if (slash == 0) return {"/", path.substr(1)};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Makes the rename durable; a folder that cannot be opened or synced is not an
// error of the write itself, the data is already in the file.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::~AtomicFile() {
    abandon();
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      failed_(other.failed_),
      target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      error_(std::move(other.error_)) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        abandon();
        fd_ = std::exchange(other.fd_, -1);
        failed_ = other.failed_;
        target_ = std::move(other.target_);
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

    if (target_.empty()) {
        fail("Cannot create", ENOENT);
        return false;
    }
    auto [folder, name] = split_path(target_);
    if (name.empty()) {
        fail("Cannot create", EISDIR);
        return false;
    }

    // A name that is a folder would only fail at the rename, after all the
    // writing; refuse it now. An existing file keeps its permissions.
    struct stat st {};
    bool keep_mode = false;
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            fail("Cannot create", EISDIR);
            return false;
        }
        keep_mode = S_ISREG(st.st_mode);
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
            if (keep_mode) (void)::fchmod(fd_, st.st_mode & 07777);
            return true;
        }
        if (errno != EEXIST) {
            fail("Cannot create", errno);
            return false;
        }
    }
    fail("Cannot create", EEXIST);
    return false;
}

bool AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) {
        if (!failed_) fail("Cannot write", EBADF);
        return false;
    }
    if (failed_) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = file_call::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot write", errno);
            return false;
        }
        if (n == 0) {
            fail("Cannot write", EIO);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::commit() {
    if (fd_ < 0) {
        if (!failed_) fail("Cannot write", EBADF);
        return false;
    }
    if (!failed_ && file_call::flush(fd_) != 0) fail("Cannot write", errno);
    const int fd = std::exchange(fd_, -1);
    if (file_call::close(fd) != 0 && !failed_) fail("Cannot write", errno);
    if (!failed_ && file_call::rename(temp_.c_str(), target_.c_str()) != 0)
        fail("Cannot replace", errno);
    if (failed_) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    sync_folder(split_path(target_).first);
    return true;
}

void AtomicFile::abandon() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
        ::unlink(temp_.c_str());
    }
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
