#include "platform/write_target.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// As many links as the kernel follows in one path before it gives up.
constexpr int kMaxLinks = 40;

// The folder with every link in it resolved; empty when it does not exist.
std::string real_folder(const std::string& folder) {
    char buffer[PATH_MAX];
    if (::realpath(folder.c_str(), buffer) == nullptr) return {};
    return buffer;
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether `folder` (links resolved) is the descriptor folder of this process or
// of one of its threads: /proc/PID/fd or /proc/PID/task/TID/fd.
bool is_own_descriptor_folder(std::string_view folder) {
    const std::string own = "/proc/" + std::to_string(::getpid());
    if (folder.substr(0, own.size()) != own) return false;
    folder.remove_prefix(own.size());
    if (folder == "/fd") return true;
    constexpr std::string_view task = "/task/";
    if (folder.substr(0, task.size()) != task) return false;
    folder.remove_prefix(task.size());
    const auto slash = folder.find('/');
    return slash != std::string_view::npos && all_digits(folder.substr(0, slash)) &&
           folder.substr(slash) == "/fd";
}

}  // namespace

std::pair<std::string, std::string> split_path(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    if (slash == 0) return {"/", path.substr(1)};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

bool find_write_target(const std::string& name, WriteTarget& target, int& err) {
    target = WriteTarget{};
    std::string path = name;
    for (int links = 0; links <= kMaxLinks; ++links) {
        auto [folder, leaf] = split_path(path);
        // A descriptor's name is a link the kernel resolves by itself (to
        // "pipe:[...]" and the like), so it is known by its folder, not read.
        const std::string real = real_folder(folder);
        if (!real.empty() && is_own_descriptor_folder(real) && all_digits(leaf)) {
            int fd = -1;
            const auto [end, ec] = std::from_chars(leaf.data(), leaf.data() + leaf.size(), fd);
            if (ec != std::errc{} || end != leaf.data() + leaf.size()) {
                err = EBADF;
                return false;
            }
            target.kind = WriteTarget::Kind::descriptor;
            target.path = path;
            target.fd = fd;
            target.exists = true;
            return true;
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                err = errno;
                return false;
            }
            // A new name (or one in a missing folder: creating it says so).
            target.path = path;
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            char buffer[PATH_MAX];
            const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
            if (n < 0) {
                err = errno;
                return false;
            }
            std::string points_to(buffer, static_cast<std::size_t>(n));
            if (points_to.empty()) {
                err = ENOENT;
                return false;
            }
            if (points_to.front() != '/')
                points_to = (folder == "/" ? "" : folder) + "/" + points_to;
            path = std::move(points_to);
            continue;
        }
        target.path = path;
        target.exists = true;
        if (S_ISREG(st.st_mode)) {
            target.kind = WriteTarget::Kind::file;
            target.mode = st.st_mode & 07777;
            target.uid = st.st_uid;
            target.gid = st.st_gid;
            target.links = st.st_nlink;
        } else if (S_ISDIR(st.st_mode)) {
            target.kind = WriteTarget::Kind::folder;
        } else if (S_ISSOCK(st.st_mode)) {
            target.kind = WriteTarget::Kind::socket;
        } else {
            target.kind = WriteTarget::Kind::node;
            target.fifo = S_ISFIFO(st.st_mode);
        }
        return true;
    }
    err = ELOOP;
    return false;
}

}  // namespace platform
