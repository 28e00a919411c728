/*
 * Keeps a copy of a file's old contents on disk while the file is written in place, so that a
 * failed write can be undone. keep() makes the copy and notes it for the signal handler; reach()
 * and reach_all() then record how much may have been overwritten, and put_back() restores that
 * much. Afterwards drop() deletes the copy, while leave() lets it stay on disk; both release the
 * duplicated descriptor.
 */
#include "platform/old_contents.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/file_calls.h"
#include "platform/write_target.h"

namespace platform {

namespace {

std::atomic<unsigned> copy_counter{0};

// Copies the whole of `from` into `to` through the file calls; 0 or the errno.
int copy_bytes(int from, int to) {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = file_call::write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            // A write that takes nothing would repeat forever, so it ends the copy as EIO.
            if (w <= 0) return w < 0 ? errno : EIO;
            done += w;
        }
        at += n;
    }
}

}  // namespace

OldContents::OldContents(OldContents&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      copy_(std::exchange(other.copy_, {})),
      reached_(other.reached_),
      noted_(std::move(other.noted_)) {}

OldContents& OldContents::operator=(OldContents&& other) noexcept {
    if (this != &other) {
        drop();
        fd_ = std::exchange(other.fd_, -1);
        copy_ = std::exchange(other.copy_, {});
        reached_ = other.reached_;
        noted_ = std::move(other.noted_);
    }
    return *this;
}

bool OldContents::keep(int fd, const std::string& path, int& err) {
    drop();
    // A second descriptor of the same file: the signal handler turns `fd` to /dev/null and
    // restores through this one, which also stays open when the caller closes `fd`.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        err = errno;
        return false;
    }
    const auto [folder, name] = split_path(path);
    // Leaves room for the dots, the two numbers and ".old" within the usual 255-byte limit on a
    // name.
    const std::string stem = name.size() > 200 ? name.substr(0, 200) : name;
    const char* tmp = std::getenv("TMPDIR");
    const std::string folders[] = {folder, tmp && *tmp ? tmp : "/tmp"};
    err = EEXIST;
    for (const std::string& in : folders) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string copy = (in == "/" ? "/" : in + "/") + "." + stem + "." +
                               std::to_string(::getpid()) + "." +
                               std::to_string(copy_counter.fetch_add(1)) + ".old";
            const int to = file_call::create(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (to < 0 && errno == EEXIST) continue;
            if (to < 0) {
                err = errno;
                // A folder that takes no new file: the next one.
                if (err == EACCES || err == EPERM || err == EROFS) break;
                ::close(own);
                return false;
            }
            // On the disk, with its name, before the file is written over.
            err = copy_bytes(fd, to);
            if (err == 0 && file_call::flush(to) != 0) err = errno;
            if (file_call::close(to) != 0 && err == 0) err = errno;
            if (err == 0 && file_call::sync_folder(in.c_str()) != 0) err = errno;
            if (err != 0) {
                ::unlink(copy.c_str());
                ::close(own);
                return false;
            }
            fd_ = own;
            copy_ = std::move(copy);
            reached_ = 0;
            noted_ = NotedPath(copy_, fd_, fd);
            return true;
        }
    }
    ::close(own);
    return false;
}

void OldContents::reach(off_t end) {
    // The mark only rises, and -1 is final: after reach(4096), reach(1000) changes nothing. New
    // bytes past the mark but within the old length would survive put_back().
    if (!kept() || reached_ < 0 || end <= reached_) return;
    reached_ = end;
    noted_.reach(end);
}

void OldContents::reach_all() {
    if (!kept()) return;
    reached_ = -1;
    noted_.reach(-1);
}

bool OldContents::put_back() {
    if (!kept()) return true;
    // On failure the copy, its note and the descriptor all stay, so the call can be repeated.
    if (!put_back_copy(fd_, copy_.c_str(), reached_)) return false;
    drop();
    return true;
}

void OldContents::drop() {
    if (!kept()) return;
    // Removed before it is forgotten: a signal between the two finds no copy
    // to put back over the new contents.
    ::unlink(copy_.c_str());
    leave();
}

void OldContents::leave() {
    // Forgotten before the descriptor is closed: its number may then be another file's, and a
    // signal would write the old contents over that one.
    noted_.forget();
    copy_.clear();
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace platform
