#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

// A user without the rights that ignore permissions: the tests' own user, or
// `nobody` when the tests run as root (as CI does).
struct Unprivileged {
    uid_t uid = 0;
    gid_t gid = 0;
    bool is_self = false;  // the tests' own user: nothing to drop
};

// The user to drop to; nothing when the tests run as root and there is no
// `nobody` (a test then skips).
inline std::optional<Unprivileged> unprivileged_user() {
    if (::geteuid() != 0) return Unprivileged{::geteuid(), ::getegid(), true};
    const passwd* pw = ::getpwnam("nobody");
    if (pw == nullptr || pw->pw_uid == 0) return std::nullopt;
    return Unprivileged{pw->pw_uid, pw->pw_gid, false};
}

// Gives `folder` to `who`, so that it may write there (as its own home
// folder); the folders above it must let it through.
inline bool give_folder(const std::filesystem::path& folder, const Unprivileged& who) {
    if (who.is_self) return true;
    for (auto p = folder.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return false;
        const bool through = (st.st_uid == who.uid && (st.st_mode & S_IXUSR) != 0) ||
                             (st.st_gid == who.gid && (st.st_mode & S_IXGRP) != 0) ||
                             (st.st_mode & S_IXOTH) != 0;
        if (!through) return false;
    }
    return ::chown(folder.c_str(), who.uid, who.gid) == 0;
}

// Runs `body` in a child process as `who` and gives back what it returned: by
// convention a text of what did not hold, empty when everything held (gtest's
// checks do not cross the fork). A child that could not drop its rights, or
// that ended otherwise, says so in the text.
inline std::string as_unprivileged(const Unprivileged& who,
                                   const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string said;
        if (!who.is_self && (::setgroups(0, nullptr) != 0 || ::setgid(who.gid) != 0 ||
                             ::setuid(who.uid) != 0)) {
            said = "cannot become the unprivileged user";
        } else if (::geteuid() == 0) {
            said = "still root";
        } else {
            said = body();
        }
        for (std::size_t at = 0; at < said.size();) {
            const ssize_t n = ::write(fds[1], said.data() + at, said.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        said += "the unprivileged run did not end normally (status " + std::to_string(status) + ")";
    return said;
}

}  // namespace testing_support
