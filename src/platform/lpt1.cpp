/*
 * Carries print jobs to a device, a file or the standard input of a command, chosen from a setting
 * text. The port settles its kind once, when built; opening it gives a job that only gathers
 * bytes, and the output happens when the job is finished. Both kinds of job send their buffer
 * through write_all under a SIGPIPE guard, with a watch that can cancel and a stall limit, and
 * keep the text of a failure for the caller.
 */
#include "platform/lpt1.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/command_words.h"
#include "platform/descriptor.h"
#include "platform/file_calls.h"
#include "platform/sigpipe_guard.h"

extern char** environ;

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// While a command is waited for, the watch is asked this often.
constexpr milliseconds kWatchSlice{100};

std::string trim_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

bool starts_with_dev(const std::string& path) {
    return path.rfind("/dev/", 0) == 0;
}

// "out.prn" gives ".", "/out.prn" gives "/" and "/tmp/out.prn" gives "/tmp".
std::string parent_folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// For showing only: quotes are not put back, so a word that holds a blank reads as two.
std::string join_words(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// "30 seconds", "0.3 seconds".
std::string seconds_text(milliseconds ms) {
    const auto count = ms.count();
    if (count % 1000 == 0) return std::to_string(count / 1000) + " seconds";
    // Tenths are cut, not rounded: 1250 ms gives "1.2 seconds".
    return std::to_string(count / 1000) + "." + std::to_string((count % 1000) / 100) + " seconds";
}

// A started print command. It never outlives the object: whatever way the job
// ends (finished, cancelled, stalled, an exception), a command still running is
// stopped and reaped, so no orphan is left behind.
class Child {
  public:
    Child(pid_t pid, milliseconds grace) : pid_(pid), grace_(grace) {}
    ~Child() {
        if (running()) stop();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running() const { return !reaped_; }
    // The raw waitpid status, to be taken apart with WIFEXITED and the like; -1 until the command
    // is reaped, and also when it was lost.
    int status() const { return status_; }

    // Waits for the command to end by itself, asking `watch` meanwhile: 0 once
    // it ended, ECANCELED or ETIMEDOUT while it still runs.
    int wait(const JobWatch& watch, milliseconds limit) {
        const auto until = Clock::now() + limit;
        // The command's end is looked for every 5 ms, but the watch is asked only every 100 ms,
        // and not before the first 100 ms are over.
        auto next_watch = Clock::now() + kWatchSlice;
        while (!reap(false)) {
            const auto now = Clock::now();
            if (now >= next_watch) {
                if (watch && watch()) return ECANCELED;
                next_watch = now + kWatchSlice;
            }
            if (now >= until) return ETIMEDOUT;
            ::usleep(5'000);
        }
        return 0;
    }

    // SIGTERM, then SIGKILL when it is still there after the grace; reaped.
    void stop() {
        // Once the command is reaped its pid may belong to another process, so no signal may go
        // out after that.
        if (!running()) return;
        ::kill(pid_, SIGTERM);
        const auto until = Clock::now() + grace_;
        while (!reap(false)) {
            if (Clock::now() >= until) {
                ::kill(pid_, SIGKILL);
                reap(true);
                return;
            }
            ::usleep(2'000);
        }
    }

  private:
    // True once the command is reaped (or lost: its status is then -1).
    bool reap(bool block) {
        if (reaped_) return true;
        int wstatus = 0;
        // Without blocking, waitpid gives 0 while the command runs, and neither branch below
        // changes anything.
        const pid_t got = ::waitpid(pid_, &wstatus, block ? 0 : WNOHANG);
        if (got == pid_) {
            status_ = wstatus;
            reaped_ = true;
        } else if (got < 0 && errno != EINTR) {
            // Any error but an interruption, such as ECHILD, means no status will ever come;
            // counting the command as reaped ends the loops that wait for it.
            status_ = -1;
            reaped_ = true;
        }
        return reaped_;
    }

    pid_t pid_;
    milliseconds grace_;
    bool reaped_ = false;
    int status_ = -1;
};

// Bytes collected until finish() hands them over.
class BufferedJob : public PrintJob {
  public:
    explicit BufferedJob(Lpt1Timeouts timeouts) : timeouts_(timeouts) {}
    bool write(std::string_view bytes) override {
        if (done_) return false;
        // Nothing reaches the printer here, so a job dropped without finish() prints nothing.
        buffer_.append(bytes);
        return true;
    }
    bool finish(const JobWatch& watch) override {
        if (done_) {
            // A second finish() keeps the reason a first one failed; only after a success is this
            // text set.
            if (error_.empty()) error_ = "the print job was already finished";
            return false;
        }
        // Set before delivery, so that a job whose deliver() fails or throws cannot be sent a
        // second time.
        done_ = true;
        return deliver(watch);
    }
    std::string error() const override { return error_; }
    bool cancelled() const override { return cancelled_; }

  protected:
    // Called at most once, by finish(). An override reports failure through fail() or
    // fail_cancelled(), so that error() has a text whenever it returns false.
    virtual bool deliver(const JobWatch& watch) = 0;
    bool fail(std::string text) {
        error_ = std::move(text);
        return false;
    }
    bool fail_cancelled() {
        // Lets the caller tell a job given up on request from one that failed.
        cancelled_ = true;
        return fail("the print job was cancelled");
    }
    std::string buffer_;
    Lpt1Timeouts timeouts_;

  private:
    bool done_ = false;
    bool cancelled_ = false;
    std::string error_;
};

class PathJob : public BufferedJob {
  public:
    // Takes over fd, already open for writing; it is closed in deliver(), or with the object when
    // the job is never finished.
    PathJob(std::string path, int fd, bool regular, Lpt1Timeouts timeouts)
        : BufferedJob(timeouts), path_(std::move(path)), fd_(fd), regular_(regular) {}

  protected:
    bool deliver(const JobWatch& watch) override {
        // A plain file collects job after job: one that fails is cut off again,
        // so that the file holds whole jobs only.
        const off_t before = regular_ ? ::lseek(fd_.get(), 0, SEEK_END) : -1;
        int err = 0;
        try {
            SigpipeGuard guard;
            err = write_all(fd_.get(), buffer_, watch, timeouts_.stall);
        } catch (...) {
            // The watch is the caller's code and may throw out of write_all; a plain file is cut
            // back in that case too before the exception goes on.
            take_back(before);
            throw;
        }
        // A device cannot be synced (EINVAL); a file must reach the disk.
        if (err == 0 && regular_ && file_call::flush(fd_.get()) != 0) err = errno;
        // Done while the descriptor is still open. With 1000 bytes in the file and a disk that
        // fills after 120 of a 300-byte job, the file goes from 1120 back to 1000. The cause is
        // already in err, so a failing truncate cannot replace it.
        const bool taken_back = err != 0 && take_back(before);
        // release() gives up ownership first, so the destructor does not close the number again.
        // An error found only here comes after the chance to take the job back, and the text for a
        // plain file then says the part is still there.
        if (::close(fd_.release()) != 0 && err == 0 && errno != EINTR) err = errno;
        if (err == ECANCELED) return fail_cancelled();
        std::string text = err == ETIMEDOUT
                               ? "the printer " + path_ + " timed out: it took no bytes for " +
                                     seconds_text(timeouts_.stall)
                               : "cannot write to the printer " + path_ + ": " + std::strerror(err);
        if (err != 0 && regular_)
            text += taken_back ? "; the job was taken back" : "; the part written is still there";
        return err == 0 ? true : fail(text);
    }

  private:
    bool take_back(off_t before) {
        // A negative length means the old end of the file could not be found, so nothing is cut.
        if (!regular_ || before < 0 || fd_.get() < 0) return false;
        return file_call::truncate(fd_.get(), before) == 0;
    }

    std::string path_;
    Fd fd_;
    bool regular_;
};

// Holds the words until the job is finished; the command is started only in deliver(), so a job
// given up before that runs nothing.
class CommandJob : public BufferedJob {
  public:
    CommandJob(std::vector<std::string> words, Lpt1Timeouts timeouts)
        : BufferedJob(timeouts), words_(std::move(words)) {}

  protected:
    bool deliver(const JobWatch& watch) override;

  private:
    std::string name() const { return join_words(words_); }
    std::vector<std::string> words_;
};

// The first non-empty line of what the command wrote to its error output.
std::string first_line_of(int fd) {
    // The command wrote through a copy of this descriptor, which shares its position, so reading
    // must go back to the start.
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return {};
    char buf[512];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) < 0 && errno == EINTR) {
    }
    // One read of at most 512 bytes is enough for a message; a longer first line is cut there.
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

bool CommandJob::deliver(const JobWatch& watch) {
    int pipe_fds[2];
    // Close-on-exec keeps the writing end out of the command. If it held a copy, it would never
    // see the end of its own input.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return fail("cannot run " + name() + ": " + std::strerror(errno));
    Fd input(pipe_fds[1]);
    Fd command_end(pipe_fds[0]);
    // A memory file takes the error output without anyone reading along, where a full pipe would
    // block the command. If it cannot be made, the output is dropped and messages go without the
    // command's own words.
    Fd err_fd(::memfd_create("pelverin-lpt1", MFD_CLOEXEC));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, command_end.get(), 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (err_fd.get() >= 0) {
        posix_spawn_file_actions_adddup2(&actions, err_fd.get(), 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // The command starts with a clean signal state whatever the program set (it
    // ignores SIGXFSZ, and an ignored signal stays ignored across exec).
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
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    // The pointers lead into words_, which must stay unchanged until the spawn returns; the list
    // ends with a null pointer, as exec requires.
    for (auto& w : words_) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // The error comes back as the result, not in errno. argv[0] is looked up in PATH unless it
    // contains a slash.
    const int spawn_err = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // While this process kept a reading end, a command that quit early would not give EPIPE, and
    // the write would wait out the whole stall.
    command_end.reset();
    if (spawn_err != 0) return fail("cannot run " + name() + ": " + std::strerror(spawn_err));

    // From here on each way out, an exception from the watch included, stops and reaps the
    // command.
    Child child(pid, timeouts_.grace);
    const int flags = ::fcntl(input.get(), F_GETFL);
    // Without this a full pipe would block inside write, where neither the watch nor the stall
    // limit is looked at. The command's reading end keeps its own flags and still blocks.
    if (flags >= 0) ::fcntl(input.get(), F_SETFL, flags | O_NONBLOCK);
    const int write_err = [&] {
        SigpipeGuard guard;
        return write_all(input.get(), buffer_, watch, timeouts_.stall);
    }();
    input.reset();  // the command sees the end of its input
    // After a failed write there is no waiting: the command goes straight to stop().
    const int wait_err = write_err == 0 ? child.wait(watch, timeouts_.stall) : 0;
    child.stop();  // nothing when it ended by itself

    // Read only now that the command has been stopped or has ended, so that its message is there.
    const std::string said = first_line_of(err_fd.get());
    const std::string because = said.empty() ? std::string() : ": " + said;
    // Cancelling and time limits are judged before the status: stop() has then ended the command,
    // and its status would show that signal instead of the cause.
    if (write_err == ECANCELED || wait_err == ECANCELED) return fail_cancelled();
    if (write_err == ETIMEDOUT) {
        return fail(name() + " timed out: it took no input for " + seconds_text(timeouts_.stall) +
                    because);
    }
    if (wait_err == ETIMEDOUT) {
        return fail(name() + " timed out: it was still running " + seconds_text(timeouts_.stall) +
                    " after the job's end" + because);
    }
    const int wstatus = child.status();
    // Judged before a plain write error: when a command has quit with status 1, the write may have
    // failed with EPIPE, but the status and the command's message say more.
    if (wstatus != -1 && WIFEXITED(wstatus) && WEXITSTATUS(wstatus) != 0) {
        return fail(name() + " exited with status " + std::to_string(WEXITSTATUS(wstatus)) +
                    because);
    }
    if (wstatus != -1 && WIFSIGNALED(wstatus)) {
        return fail(name() + " was ended by signal " + std::to_string(WTERMSIG(wstatus)) + " (" +
                    ::strsignal(WTERMSIG(wstatus)) + ")" + because);
    }
    // Reached when the command ended with status 0 without taking all its input; the job still
    // counts as failed.
    if (write_err != 0) {
        return fail("cannot write to " + name() + ": " + std::strerror(write_err) + because);
    }
    if (wstatus == -1) return fail("lost track of " + name());
    return true;
}

// What a device answers when opened for writing without waiting.
int device_status(const std::string& path) {
    // O_NONBLOCK makes a FIFO without a reader answer ENXIO instead of holding up the caller, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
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
    // Only a missing file may still be all right; a folder that may not be searched, for example,
    // is an error.
    if (errno != ENOENT) return kPrinterStatusError;
    // A missing name under /dev is a device that is not there, not a file to be created; open()
    // refuses it likewise.
    if (starts_with_dev(path)) return kPrinterStatusAbsent;
    const std::string folder = parent_folder(path);
    struct stat fst {};
    if (::stat(folder.c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode)) return kPrinterStatusAbsent;
    // The file can be made by the first job: creating an entry needs both write and search
    // permission on the folder.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? kPrinterStatusReady : kPrinterStatusError;
}

}  // namespace

Lpt1Port::Lpt1Port(std::string_view setting, Lpt1Timeouts timeouts)
    : setting_(trim_blanks(setting)), timeouts_(timeouts) {
    const std::string& text = setting_;
    if (!text.empty() && text.front() == '|') {
        kind_ = Kind::command;
        // A lone "|" leaves command_ empty while the kind stays command, so front() may be used
        // only after an empty() check, as the methods below do.
        command_ = split_command_words(std::string_view(text).substr(1));
    } else if (!text.empty()) {
        kind_ = Kind::path;
        path_ = text;
    } else if (command_on_path("lp")) {
        kind_ = Kind::command;
        // Asks lp to pass the bytes on unfiltered, as they are already in the printer's own codes.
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
            // Ready means only that the command can be found now; whether its printer works shows
            // when a job is finished.
            return !command_.empty() && command_on_path(command_.front()) ? kPrinterStatusReady
                                                                          : kPrinterStatusAbsent;
        case Kind::none:
            break;
    }
    return kPrinterStatusAbsent;
}

std::string Lpt1Port::setting_problem() const {
    const std::string named = "The printer setting PELVERIN_LPT1=\"" + setting_ + "\"";
    switch (kind_) {
        case Kind::none:
            return "No printer is set: PELVERIN_LPT1 is empty, and there is neither lp nor "
                   "/dev/lp0 here";
        case Kind::command:
            if (command_.empty()) return named + " names no command after \"|\"";
            if (!command_on_path(command_.front()))
                return named + " is wrong: there is no command " + command_.front();
            return {};
        case Kind::path:
            // A path is not judged here; status() and open() find out whether it can be used.
            break;
    }
    return {};
}

std::unique_ptr<PrintJob> Lpt1Port::open(std::string& error) {
    error.clear();
    switch (kind_) {
        case Kind::none:
            error = "no printer: set PELVERIN_LPT1 to a device, a file or |command";
            return nullptr;
        case Kind::command:
            if (command_.empty()) {
                error = "no printer command after \"|\" in PELVERIN_LPT1";
                return nullptr;
            }
            if (!command_on_path(command_.front())) {
                error = "cannot run " + join_words(command_) + ": command not found";
                return nullptr;
            }
            // A command that cannot be started after all is reported by the job's finish(), not
            // here.
            return std::make_unique<CommandJob>(command_, timeouts_);
        case Kind::path:
            break;
    }
    struct stat st {};
    // A stat that fails for another reason also counts as missing; outside /dev the open below
    // then gives the real error.
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    const bool regular = !exists || S_ISREG(st.st_mode);
    if (exists && S_ISDIR(st.st_mode)) {
        error = "cannot open the printer " + path_ + ": " + std::strerror(EISDIR);
        return nullptr;
    }
    if (!exists && starts_with_dev(path_)) {
        error = "cannot open the printer " + path_ + ": " + std::strerror(ENOENT);
        return nullptr;
    }
    // O_APPEND puts each job after the earlier ones in a plain file, and O_CREAT is left out for
    // devices. O_NONBLOCK lets write_all wait with its watch and limit.
    const int flags = regular ? O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC
                              : O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(path_.c_str(), flags, 0666);
    if (fd < 0) {
        error = "cannot open the printer " + path_ + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<PathJob>(path_, fd, regular, timeouts_);
}

std::string Lpt1Port::describe() const {
    switch (kind_) {
        case Kind::path:
            return path_;
        case Kind::command:
            // A printer chosen without a setting shows the same way, as "|lp -o raw".
            return "|" + join_words(command_);
        case Kind::none:
            break;
    }
    return "(no printer)";
}

std::unique_ptr<PrinterPort> make_lpt1_from_environment() {
    const char* setting = std::getenv("PELVERIN_LPT1");
    // Unset and empty mean the same: the port then looks for lp and after it /dev/lp0.
    return std::make_unique<Lpt1Port>(setting != nullptr ? setting : "");
}

}  // namespace platform
