#include "platform/lpt1.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// A job that makes no progress for this long is given up.
constexpr int kStallTimeoutMs = 60'000;

std::string trim_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

bool starts_with_dev(const std::string& path) {
    return path.rfind("/dev/", 0) == 0;
}

std::string parent_folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string join_words(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// A write into a pipe or FIFO whose reader has gone must come back as EPIPE,
// not end the program. SIGPIPE is held back while the guard lives and a
// SIGPIPE raised meanwhile is taken off this thread.
class SigpipeGuard {
  public:
    SigpipeGuard() {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &block, &old_);
    }
    ~SigpipeGuard() {
        if (!was_pending_) {
            sigset_t pending;
            sigemptyset(&pending);
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                sigset_t only;
                sigemptyset(&only);
                sigaddset(&only, SIGPIPE);
                const timespec zero{0, 0};
                while (sigtimedwait(&only, nullptr, &zero) < 0 && errno == EINTR) {
                }
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  private:
    sigset_t old_{};
    bool was_pending_ = false;
};

// Writes everything to a non-blocking descriptor, waiting while the reader is
// slow. 0 on success, otherwise the errno (ETIMEDOUT after a long stall).
int write_all(int fd, std::string_view bytes) {
    SigpipeGuard guard;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) return EIO;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        pollfd pfd{fd, POLLOUT, 0};
        const int r = ::poll(&pfd, 1, kStallTimeoutMs);
        if (r == 0) return ETIMEDOUT;
        if (r < 0 && errno != EINTR) return errno;
        if (r > 0 && (pfd.revents & (POLLERR | POLLNVAL)) != 0 && (pfd.revents & POLLOUT) == 0)
            return EPIPE;
    }
    return 0;
}

// Bytes collected until finish() hands them over.
class BufferedJob : public PrintJob {
  public:
    bool write(std::string_view bytes) override {
        if (done_) return false;
        buffer_.append(bytes);
        return true;
    }
    bool finish() override {
        if (done_) {
            if (error_.empty()) error_ = "The print job was already finished";
            return false;
        }
        done_ = true;
        return deliver();
    }
    std::string error() const override { return error_; }

  protected:
    virtual bool deliver() = 0;
    bool fail(std::string text) {
        error_ = std::move(text);
        return false;
    }
    std::string buffer_;

  private:
    bool done_ = false;
    std::string error_;
};

class PathJob : public BufferedJob {
  public:
    PathJob(std::string path, int fd, bool regular)
        : path_(std::move(path)), fd_(fd), regular_(regular) {}
    ~PathJob() override {
        if (fd_ >= 0) ::close(fd_);
    }
    PathJob(const PathJob&) = delete;
    PathJob& operator=(const PathJob&) = delete;

  protected:
    bool deliver() override {
        int err = write_all(fd_, buffer_);
        // A device cannot be synced (EINVAL); a file must reach the disk.
        if (err == 0 && regular_ && ::fsync(fd_) != 0) err = errno;
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
        if (err != 0)
            return fail("Cannot write to the printer " + path_ + ": " + std::strerror(err));
        return true;
    }

  private:
    std::string path_;
    int fd_;
    bool regular_;
};

class CommandJob : public BufferedJob {
  public:
    explicit CommandJob(std::vector<std::string> words) : words_(std::move(words)) {}

  protected:
    bool deliver() override;

  private:
    std::string name() const { return join_words(words_); }
    std::vector<std::string> words_;
};

// The first non-empty line of what the command wrote to its error output.
std::string first_line_of(int fd) {
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return {};
    char buf[512];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return {};
    std::string_view text(buf, static_cast<std::size_t>(n));
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string line = trim_blanks(text.substr(0, nl));
        if (!line.empty()) return line;
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return {};
}

bool CommandJob::deliver() {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return fail("Cannot run " + name() + ": " + std::strerror(errno));
    const int err_fd = ::memfd_create("pelverin-lpt1", MFD_CLOEXEC);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (err_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // The command starts with a clean signal state whatever the terminal layer set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (auto& w : words_) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int spawn_err = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(pipe_fds[0]);
    if (spawn_err != 0) {
        ::close(pipe_fds[1]);
        if (err_fd >= 0) ::close(err_fd);
        return fail("Cannot run " + name() + ": " + std::strerror(spawn_err));
    }

    const int flags = ::fcntl(pipe_fds[1], F_GETFL);
    if (flags >= 0) ::fcntl(pipe_fds[1], F_SETFL, flags | O_NONBLOCK);
    const int write_err = write_all(pipe_fds[1], buffer_);
    ::close(pipe_fds[1]);
    if (write_err == ETIMEDOUT) ::kill(pid, SIGTERM);

    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            wstatus = -1;
            break;
        }
    }
    const std::string said = first_line_of(err_fd);
    if (err_fd >= 0) ::close(err_fd);
    const std::string because = said.empty() ? std::string() : ": " + said;

    if (wstatus != -1 && WIFEXITED(wstatus) && WEXITSTATUS(wstatus) != 0) {
        return fail(name() + " exited with status " + std::to_string(WEXITSTATUS(wstatus)) +
                    because);
    }
    if (wstatus != -1 && WIFSIGNALED(wstatus)) {
        return fail(name() + " was ended by signal " + std::to_string(WTERMSIG(wstatus)) + because);
    }
    if (write_err != 0) {
        return fail("Cannot write to " + name() + ": " + std::strerror(write_err) + because);
    }
    if (wstatus == -1) return fail("Lost track of " + name());
    return true;
}

// What a device answers when opened for writing without waiting.
int device_status(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return kPrinterStatusReady;
    }
    switch (errno) {
        case ENOENT:
        case ENXIO:  // a FIFO nobody reads, a device with nothing behind it
        case ENODEV:
            return kPrinterStatusAbsent;
        case EBUSY:
        case EAGAIN:
            return kPrinterStatusBusy;
        default:
            return kPrinterStatusError;
    }
}

int path_status(const std::string& path) {
    if (path.empty()) return kPrinterStatusAbsent;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return kPrinterStatusError;
        if (S_ISREG(st.st_mode))
            return ::access(path.c_str(), W_OK) == 0 ? kPrinterStatusReady : kPrinterStatusError;
        return device_status(path);
    }
    if (errno != ENOENT) return kPrinterStatusError;
    if (starts_with_dev(path)) return kPrinterStatusAbsent;
    const std::string folder = parent_folder(path);
    struct stat fst {};
    if (::stat(folder.c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode)) return kPrinterStatusAbsent;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? kPrinterStatusReady : kPrinterStatusError;
}

}  // namespace

std::vector<std::string> split_command_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(std::move(word));
    return words;
}

bool command_on_path(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return is_executable_file(name);
    const char* env = std::getenv("PATH");
    const std::string path = env != nullptr ? env : "/bin:/usr/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string folder = path.substr(start, end - start);
        if (folder.empty()) folder = ".";
        if (is_executable_file(folder + "/" + name)) return true;
        start = end + 1;
    }
    return false;
}

Lpt1Port::Lpt1Port(std::string_view setting) {
    const std::string text = trim_blanks(setting);
    if (!text.empty() && text.front() == '|') {
        kind_ = Kind::command;
        command_ = split_command_words(std::string_view(text).substr(1));
    } else if (!text.empty()) {
        kind_ = Kind::path;
        path_ = text;
    } else if (command_on_path("lp")) {
        kind_ = Kind::command;
        command_ = {"lp", "-o", "raw"};
    } else if (::access("/dev/lp0", F_OK) == 0) {
        kind_ = Kind::path;
        path_ = "/dev/lp0";
    }
}

int Lpt1Port::status() {
    switch (kind_) {
        case Kind::path:
            return path_status(path_);
        case Kind::command:
            return !command_.empty() && command_on_path(command_.front()) ? kPrinterStatusReady
                                                                          : kPrinterStatusAbsent;
        case Kind::none:
            break;
    }
    return kPrinterStatusAbsent;
}

std::unique_ptr<PrintJob> Lpt1Port::open(std::string& error) {
    error.clear();
    switch (kind_) {
        case Kind::none:
            error = "No printer: set PELVERIN_LPT1 to a device, a file or |command";
            return nullptr;
        case Kind::command:
            if (command_.empty()) {
                error = "No printer command after \"|\" in PELVERIN_LPT1";
                return nullptr;
            }
            if (!command_on_path(command_.front())) {
                error = "Cannot run " + join_words(command_) + ": command not found";
                return nullptr;
            }
            return std::make_unique<CommandJob>(command_);
        case Kind::path:
            break;
    }
    struct stat st {};
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    const bool regular = !exists || S_ISREG(st.st_mode);
    if (exists && S_ISDIR(st.st_mode)) {
        error = "Cannot open the printer " + path_ + ": " + std::strerror(EISDIR);
        return nullptr;
    }
    if (!exists && starts_with_dev(path_)) {
        error = "Cannot open the printer " + path_ + ": " + std::strerror(ENOENT);
        return nullptr;
    }
    const int flags = regular ? O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC
                              : O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(path_.c_str(), flags, 0666);
    if (fd < 0) {
        error = "Cannot open the printer " + path_ + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<PathJob>(path_, fd, regular);
}

std::string Lpt1Port::describe() const {
    switch (kind_) {
        case Kind::path:
            return path_;
        case Kind::command:
            return "|" + join_words(command_);
        case Kind::none:
            break;
    }
    return "(no printer)";
}

std::unique_ptr<PrinterPort> make_lpt1_from_environment() {
    const char* setting = std::getenv("PELVERIN_LPT1");
    return std::make_unique<Lpt1Port>(setting != nullptr ? setting : "");
}

}  // namespace platform
