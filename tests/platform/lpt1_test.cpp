#include "platform/lpt1.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using platform::Lpt1Port;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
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
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class Lpt1Test : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& p) { return testing_support::read_file(p); }
    std::string script(const std::string& name, const std::string& body) const {
        const std::string p = path(name);
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    // One whole job through the port; returns finish()'s error ("" when it worked).
    static std::string print(Lpt1Port& port, const std::string& bytes) {
        std::string error;
        auto job = port.open(error);
        if (!job) return "open: " + error;
        if (!job->write(bytes.substr(0, bytes.size() / 2)) ||
            !job->write(bytes.substr(bytes.size() / 2))) {
            return "write: " + job->error();
        }
        return job->finish() ? "" : job->error();
    }

    testing_support::TempDir dir_{"pelverin-lpt1"};
};

const std::string job_bytes("\x1b@  Loan\r\n\f\r\0\xff", 14);

TEST(SplitCommandWords, BlanksSeparateQuotesGroup) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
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
        std::string error;
        auto a = file_port.open(error);
        auto b = command_port.open(error);
        ASSERT_TRUE(a && b) << error;
        a->write("never");
        b->write("never");
    }
    EXPECT_EQ(read(out), "");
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
    for (int i = 0; i < 20000; ++i) big += "row " + std::to_string(i) + "\r\n";
    EXPECT_EQ(print(port, big), "");
    EXPECT_EQ(read(out), big);
}

TEST_F(Lpt1Test, FailingCommandIsReportedByFinish) {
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
    ScopedEnv env_path("PATH", path("empty"));
    ScopedEnv env_setting("PELVERIN_LPT1", "   ");
    auto port = platform::make_lpt1_from_environment();
    if (::access("/dev/lp0", F_OK) == 0) {
        EXPECT_EQ(port->describe(), "/dev/lp0");
    } else {
        EXPECT_EQ(port->describe(), "(no printer)");
        EXPECT_EQ(port->status(), platform::kPrinterStatusAbsent);
        std::string error;
        EXPECT_EQ(port->open(error), nullptr);
        EXPECT_NE(error.find("PELVERIN_LPT1"), std::string::npos) << error;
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
