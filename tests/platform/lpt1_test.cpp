/*
 * Drives a printer port end to end against real files, FIFOs, shell scripts and environment
 * settings. A test builds a port from a setting, checks its status, opens a job, writes bytes and
 * calls finish(), then reads back what arrived in a scratch folder. A setting that starts with "|"
 * runs a command fed with the job, and another one names a path. The later tests add a watch and
 * short timeouts, and make file calls fail, to check that a job that goes wrong leaves neither a
 * running process nor half a job. Environment variables, resource limits and signal actions belong
 * to the whole process, so the tests that change them put them back.
 */
#include "platform/lpt1.h"
#include "platform/command_words.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using platform::Lpt1Port;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer getenv returned. A variable that was not set leaves old_ empty,
        // and the destructor then unsets it instead of setting it to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly in the middle of a later test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class Lpt1Test : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& p) { return testing_support::read_file(p); }
    std::string script(const std::string& name, const std::string& body) const {
        const std::string p = path(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // script is therefore complete on the disk before it is made executable and run.
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    // One whole job through the port; returns finish()'s error ("" when it worked).
    static std::string print(Lpt1Port& port, const std::string& bytes) {
        std::string error;
        auto job = port.open(error);
        if (!job) return "open: " + error;
        // The job goes in two pieces so that joining several writes is tested too: the 14 bytes of
        // job_bytes go as 7 and 7, and a one-byte job as 0 and 1.
        if (!job->write(bytes.substr(0, bytes.size() / 2)) ||
            !job->write(bytes.substr(bytes.size() / 2))) {
            return "write: " + job->error();
        }
        return job->finish() ? "" : job->error();
    }

    testing_support::TempDir dir_{"pelverin-lpt1"};
};

// The length is given because the bytes contain a NUL, at which a plain C string would end. The
// NUL, the 0xFF and the CR LF pair show up any text conversion on the way to the printer.
const std::string job_bytes("\x1b@  Loan\r\n\f\r\0\xff", 14);

TEST(SplitCommandWords, BlanksSeparateQuotesGroup) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Quotes join with the text that touches them, so a"b c"d is the single word "ab cd", and ''
    // alone still makes an empty word. Shell characters such as $( ; | and > are ordinary text.
    const Case cases[] = {
        {"lp -o raw", {"lp", "-o", "raw"}},
        {"   tee\t '/tmp/a b'  ", {"tee", "/tmp/a b"}},
        {"a\"b c\"d ''", {"ab cd", ""}},
        {"echo $(rm -rf x); |>", {"echo", "$(rm", "-rf", "x);", "|>"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::split_command_words(c.text), c.words) << c.text;
}

TEST_F(Lpt1Test, FileCollectsEveryJobAppended) {
    const std::string out = path("lpt1.prn");
    Lpt1Port port(out);
    EXPECT_EQ(port.kind(), Lpt1Port::Kind::path);
    EXPECT_EQ(port.describe(), out);
    EXPECT_EQ(port.status(), 144);  // not there yet, but its folder is writable
    EXPECT_TRUE(port.ready());
    EXPECT_EQ(print(port, job_bytes), "");
    EXPECT_EQ(port.status(), 144);
    EXPECT_EQ(print(port, "second job"), "");
    EXPECT_EQ(read(out), job_bytes + "second job");
}

TEST_F(Lpt1Test, AbandonedJobSendsNothing) {
    const std::string out = path("collected.prn");
    Lpt1Port file_port(out);
    const std::string ran = path("ran");
    Lpt1Port command_port("|tee " + ran);
    {
        // Both jobs are destroyed at the end of this block without finish(), which is what
        // abandons them. The checks come after the block for that reason.
        std::string error;
        auto a = file_port.open(error);
        auto b = command_port.open(error);
        ASSERT_TRUE(a && b) << error;
        a->write("never");
        b->write("never");
    }
    EXPECT_EQ(read(out), "");
    // tee creates its output file as soon as it starts, so a missing file shows that the command
    // was not even run.
    EXPECT_FALSE(fs::exists(ran));
}

TEST_F(Lpt1Test, UnusablePathsAreNotReady) {
    fs::create_directory(path("folder"));
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string setting;
        int status;
    };
    // A path that leads nowhere, or to a FIFO without a reader, counts as absent, while a folder
    // is there but cannot be printed to and counts as an error.
    const Case cases[] = {
        {path("missing/lpt1.prn"), platform::kPrinterStatusAbsent},
        {"/dev/pelverin-no-such-printer", platform::kPrinterStatusAbsent},
        {fifo, platform::kPrinterStatusAbsent},  // a device nobody is listening to
        {path("folder"), platform::kPrinterStatusError},
    };
    for (const auto& c : cases) {
        Lpt1Port port(c.setting);
        EXPECT_EQ(port.status(), c.status) << c.setting;
        EXPECT_FALSE(port.ready()) << c.setting;
        std::string error;
        EXPECT_EQ(port.open(error), nullptr) << c.setting;
        EXPECT_NE(error.find(c.setting), std::string::npos) << error;
    }
    // Opening must not create an ordinary file under /dev, which could happen when the tests run
    // as root.
    EXPECT_FALSE(fs::exists("/dev/pelverin-no-such-printer"));
}

TEST_F(Lpt1Test, CommandReceivesJobWithoutAShell) {
    // With a shell, "a>b" would send tee's copy to a file "b".
    const std::string out = path("a>b");
    Lpt1Port port("|tee " + out);
    EXPECT_EQ(port.kind(), Lpt1Port::Kind::command);
    EXPECT_EQ(port.command(), (std::vector<std::string>{"tee", out}));
    EXPECT_EQ(port.describe(), "|tee " + out);
    EXPECT_EQ(port.status(), 144);
    EXPECT_EQ(print(port, job_bytes), "");
    EXPECT_EQ(read(out), job_bytes);
    EXPECT_FALSE(fs::exists(path("b")));
}

TEST_F(Lpt1Test, LargeJobReachesCommand) {
    const std::string out = path("big");
    Lpt1Port port("|tee " + out);
    std::string big;
    // The rows add up to 208,890 bytes, more than a Linux pipe holds by default, so the port has
    // to keep feeding the command while it runs. tee also repeats everything on its standard
    // output, which must not block it.
    for (int i = 0; i < 20000; ++i) big += "row " + std::to_string(i) + "\r\n";
    EXPECT_EQ(print(port, big), "");
    EXPECT_EQ(read(out), big);
}

TEST_F(Lpt1Test, FailingCommandIsReportedByFinish) {
    // The script reads the whole job before it fails, so the error comes from its exit status and
    // its message on stderr. false, in contrast, exits without reading, and its status must still
    // be what is reported.
    const std::string fails =
        script("fails.sh", "/bin/cat >/dev/null\necho 'printer on fire' >&2\nexit 3\n");
    const std::string killed = script("killed.sh", "kill -9 $$\n");
    struct Case {
        std::string setting;
        std::string expect;
    };
    const Case cases[] = {
        {"|" + fails, "exited with status 3: printer on fire"},
        {"|false", "false exited with status 1"},
        {"|" + killed, "was ended by signal 9"},
    };
    for (const auto& c : cases) {
        Lpt1Port port(c.setting);
        // A command that can be found counts as ready even if it is going to fail; the failure
        // shows only once a job is run.
        EXPECT_EQ(port.status(), 144) << c.setting;
        const std::string error = print(port, "a job\f\r");
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.setting << " gave: " << error;
    }
}

TEST_F(Lpt1Test, CommandNotFoundIsNotReady) {
    const std::vector<std::string> settings = {"|pelverin-no-such-command -o raw", "|",
                                               "|" + path("nothing")};
    for (const auto& setting : settings) {
        Lpt1Port port(setting);
        EXPECT_EQ(port.status(), platform::kPrinterStatusAbsent) << setting;
        std::string error;
        EXPECT_EQ(port.open(error), nullptr) << setting;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Lpt1Test, UnsetUsesLpFromPath) {
    fs::create_directory(path("bin"));
    const std::string lp = path("bin/lp");
    std::ofstream(lp) << "#!/bin/sh\necho \"$@\" > " << path("args") << "\n/bin/cat > "
                      << path("job") << "\n";
    fs::permissions(lp, fs::perms::owner_all);

    ScopedEnv env_path("PATH", path("bin"));
    ScopedEnv env_setting("PELVERIN_LPT1", std::nullopt);
    auto port = platform::make_lpt1_from_environment();
    EXPECT_EQ(port->describe(), "|lp -o raw");
    EXPECT_EQ(port->status(), 144);
    std::string error;
    auto job = port->open(error);
    ASSERT_TRUE(job) << error;
    job->write(job_bytes);
    EXPECT_TRUE(job->finish()) << job->error();
    EXPECT_EQ(read(path("args")), "-o raw\n");
    EXPECT_EQ(read(path("job")), job_bytes);
    EXPECT_FALSE(job->finish());  // a job is handed over once
}

TEST_F(Lpt1Test, UnsetWithoutLpFallsBackToDevLp0) {
    // The folder "empty" is never created, so no lp can be found. The setting of blanks below must
    // count as no setting at all.
    ScopedEnv env_path("PATH", path("empty"));
    ScopedEnv env_setting("PELVERIN_LPT1", "   ");
    auto port = platform::make_lpt1_from_environment();
    // The expected result depends on the machine: the port falls back to /dev/lp0 only where that
    // device exists.
    if (::access("/dev/lp0", F_OK) == 0) {
        EXPECT_EQ(port->describe(), "/dev/lp0");
    } else {
        EXPECT_EQ(port->describe(), "(no printer)");
        EXPECT_EQ(port->status(), platform::kPrinterStatusAbsent);
        std::string error;
        EXPECT_EQ(port->open(error), nullptr);
        EXPECT_NE(error.find("PELVERIN_LPT1"), std::string::npos) << error;
        EXPECT_NE(port->setting_problem().find("No printer is set"), std::string::npos);
    }
}

TEST_F(Lpt1Test, EnvironmentSettingIsUsed) {
    const std::string out = path("env.prn");
    ScopedEnv env_setting("PELVERIN_LPT1", out);
    auto port = platform::make_lpt1_from_environment();
    EXPECT_EQ(port->describe(), out);
    std::string error;
    auto job = port->open(error);
    ASSERT_TRUE(job) << error;
    job->write("x");
    EXPECT_TRUE(job->finish());
    EXPECT_EQ(read(out), "x");
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Short enough for a test, long enough for a command to start.
constexpr platform::Lpt1Timeouts kQuick{milliseconds(400), milliseconds(200)};

// Whether the process of the pid in `file` (written by the command) is gone.
bool gone(const std::string& file) {
    const std::string text = testing_support::read_file(file);
    // No pid yet means the command has not reported itself, which is no proof that it ended.
    if (text.empty()) return false;
    const pid_t pid = static_cast<pid_t>(std::stoi(text));
    // Signal 0 only probes for the process. A process that has ended but was not waited for still
    // answers, so ESRCH shows that it was reaped as well.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A job through the port with `watch`; the error ("" when it worked), and how
// long finish() took.
struct Outcome {
    std::string error;
    bool cancelled = false;
    milliseconds took{};
};

Outcome print_watched(Lpt1Port& port, const std::string& bytes, const platform::JobWatch& watch) {
    std::string error;
    auto job = port.open(error);
    if (!job) return {"open: " + error};
    job->write(bytes);
    // The clock starts after open and write, so only the time spent in finish() is measured.
    const auto start = Clock::now();
    const bool ok = job->finish(watch);
    return {ok ? "" : job->error(), job->cancelled(),
            std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
}

}  // namespace

// A print command that never takes its input, or never ends after it, or ignores
// SIGTERM as well, does not hold the program: the job times out after the stall
// time, says so, and the command is ended (SIGKILL after the grace) and reaped.
TEST_F(Lpt1Test, ACommandThatStallsIsTimedOutAndEnded) {
    const std::string pid = path("pid");
    struct Case {
        const char* what;
        std::string body;
        std::string expect;
    };
    // exec keeps the shell's pid, so the pid written to the file is that of the sleep too. Ignored
    // signals stay ignored across exec, so in the last case sleep does not react to SIGTERM
    // either.
    const Case cases[] = {
        {"never reads", "echo $$ > " + pid + "\nexec sleep 100\n",
         "timed out: it took no input for 0.4 seconds"},
        {"never ends", "echo $$ > " + pid + "\ncat > /dev/null\nexec sleep 100\n",
         "timed out: it was still running 0.4 seconds after the job's end"},
        {"ignores SIGTERM",
         "trap '' TERM HUP\necho $$ > " + pid + "\ncat > /dev/null\nexec sleep 100\n",
         "timed out: it was still running"},
    };
    const std::string big(1 << 20, 'x');  // far more than a pipe holds
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A pid left from the case before would make gone() pass without looking at this command.
        fs::remove(pid);
        Lpt1Port port("|" + script("hang.sh", c.body), kQuick);
        const Outcome out = print_watched(port, big, {});
        EXPECT_NE(out.error.find(c.expect), std::string::npos) << out.error;
        EXPECT_FALSE(out.cancelled);
        // The stall time of 400 ms and the grace of 200 ms add up to 600 ms, which leaves room for
        // a slow machine.
        EXPECT_LT(out.took, milliseconds(1500));
        EXPECT_TRUE(gone(pid)) << "the command outlived its job";
    }
}

// Esc (the watch) cancels a job at once, whatever the command does with signals;
// an exception out of the watch (the program is being ended) stops it too.
TEST_F(Lpt1Test, ACancelledJobEndsItsCommandAtOnce) {
    const std::string pid = path("pid");
    // The stall time is a full minute here, so a quick end can only come from the watch.
    Lpt1Port port("|" + script("hang.sh", "trap '' TERM HUP INT\necho $$ > " + pid +
                                              "\ncat > /dev/null\nexec sleep 100\n"),
                  {milliseconds(60'000), milliseconds(200)});
    const auto start = Clock::now();
    auto after = [&](milliseconds ms) { return Clock::now() - start > ms; };
    const Outcome out = print_watched(port, "a job\f\r", [&] { return after(milliseconds(300)); });
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.error, "the print job was cancelled");
    EXPECT_LT(out.took, milliseconds(1000));
    EXPECT_TRUE(gone(pid));

    // The second watch waits for this file to be written again, so the first command's pid must
    // go.
    fs::remove(pid);
    std::string error;
    auto job = port.open(error);
    ASSERT_NE(job, nullptr) << error;
    job->write(std::string(1 << 20, 'x'));
    const auto thrown_at = Clock::now();
    EXPECT_THROW(job->finish([&] {
        // The exception waits until the pid is there. The script sets its trap before it writes
        // the pid, so by then the command is running and already ignores SIGTERM.
        if (!testing_support::read_file(pid).empty()) throw std::runtime_error("ending");
        return false;
    }),
                 std::runtime_error);
    EXPECT_LT(Clock::now() - thrown_at, milliseconds(1000));
    EXPECT_TRUE(gone(pid));
}

// A setting that can never print says what is wrong with it.
TEST_F(Lpt1Test, ASettingThatCanNeverPrintIsNamed) {
    EXPECT_EQ(Lpt1Port("|").setting_problem(),
              "The printer setting PELVERIN_LPT1=\"|\" names no command after \"|\"");
    EXPECT_EQ(Lpt1Port("|pelverin-no-such-command -o raw").setting_problem(),
              "The printer setting PELVERIN_LPT1=\"|pelverin-no-such-command -o raw\" is wrong: "
              "there is no command pelverin-no-such-command");
    EXPECT_EQ(Lpt1Port("|cat").setting_problem(), "");
    EXPECT_EQ(Lpt1Port(path("lpt1.out")).setting_problem(), "");
    // A device that is not there now may be plugged in: not a wrong setting.
    EXPECT_EQ(Lpt1Port("/dev/pelverin-no-such-printer").setting_problem(), "");
}

// A job appended to a printer file that fails half-way (a full disk, an I/O
// error) is taken back: the file holds exactly the jobs before it.
TEST_F(Lpt1Test, AFailedJobIsTakenBackFromThePrinterFile) {
    using platform::FileCall;
    const std::string file = path("lpt1.out");
    const std::string before = "the jobs before\f\r";
    const std::string job_bytes(300'000, 'x');
    auto run = [&](const char* what, const std::string& cause) {
        SCOPED_TRACE(what);
        // The port is made anew for each failure, and the fault or limit is already in force when
        // the job is opened.
        Lpt1Port port(file);
        std::string error;
        auto job = port.open(error);
        ASSERT_NE(job, nullptr) << error;
        job->write(job_bytes);
        EXPECT_FALSE(job->finish());
        EXPECT_NE(job->error().find(": " + cause + "; the job was taken back"), std::string::npos)
            << job->error();
        const std::string now = read(file);
        // Size and equality are checked separately, so a failure does not print up to 300,000
        // bytes.
        EXPECT_EQ(now.size(), before.size());
        EXPECT_TRUE(now == before);
    };
    for (FileCall failing : {FileCall::write, FileCall::flush}) {
        for (int err : {ENOSPC, EIO}) {
            testing_support::write_file(file, before);
            // The hook gives the error number for the chosen call and 0 for the others. It stays
            // in force until the end of this loop pass, so it covers the whole run.
            platform::FileFaultsScope faults(
                [&](FileCall call) { return call == failing ? err : 0; });
            run(failing == FileCall::write ? "write fails" : "flush fails", std::strerror(err));
        }
    }
    // A disk that fills up in the middle of the job: part of it is written.
    testing_support::write_file(file, before);
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    struct sigaction ignore {
    }, old_action{};
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with EFBIG instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old_action);
    rlimit small = old_limit;
    // The file starts with 17 bytes, so the limit is 1,017: about the first 1,000 bytes of the job
    // fit before a write fails, and these must be removed again. Only the soft limit is lowered,
    // so it can be raised back without special rights.
    small.rlim_cur = before.size() + 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    run("the file grows too large", std::strerror(EFBIG));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    ::sigaction(SIGXFSZ, &old_action, nullptr);
}
