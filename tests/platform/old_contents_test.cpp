// A file written in place (it has other names, or its folder takes no new
// file) keeps its old contents on the disk until the write is done: a crash
// or SIGKILL in the middle leaves them whole in a hidden copy, and a signal
// the program catches puts them back before the copy goes. Run as an
// unprivileged user, as a user's own writes are.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/noted_paths.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

// The hidden copies of `name`'s old contents in `folder`.
std::vector<fs::path> copies_of(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("." + name + ".", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".old")
            out.push_back(e.path());
    }
    return out;
}

// Writes part of `bytes` to `target` in a child process, which then ends of
// `sig` (with the program's handlers of the ending signals, as main installs
// them); the signal that ended it, or -1.
int write_and_end(const std::string& target, const std::string& bytes, int sig,
                  const std::string& tmpdir) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
        for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) std::signal(s, SIG_DFL);
        platform::remove_noted_paths_on_signals();
        platform::AtomicFile file;
        if (!file.open(target) || !file.write(bytes.substr(0, bytes.size() / 2))) ::_exit(3);
        ::raise(sig);
        ::_exit(4);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(OldContents, ACrashLeavesThemWholeAndACaughtSignalPutsThemBack) {
    const auto who = testing_support::unprivileged_user();
    if (!who) GTEST_SKIP() << "no unprivileged user to run as";
    testing_support::TempDir dir("pelverin-old-contents");
    ASSERT_TRUE(testing_support::give_folder(dir.path(), *who));
    const fs::path scratch = dir.path() / "scratch", closed = dir.path() / "closed";
    for (const fs::path& f : {scratch, closed}) {
        ASSERT_EQ(::mkdir(f.c_str(), 0755), 0);
        ASSERT_TRUE(testing_support::give_folder(f, *who));
    }
    const std::string old(100000, 'o');  // longer than a write's buffer
    const std::string fresh(150000, 'n');
    struct Case {
        const char* what;
        fs::path target;
        fs::path copies_in;  // where its copy goes
    };
    const Case cases[] = {
        {"a file with another name", dir.path() / "LINKED.PRN", dir.path()},
        {"a file in a folder that takes no new file", closed / "OWN.PRN", scratch},
    };
    for (const Case& c : cases) {
        for (const int sig : {SIGKILL, SIGTERM}) {
            SCOPED_TRACE(std::string(c.what) + ", " + ::strsignal(sig));
            ::chmod(closed.c_str(), 0755);
            const std::string said = testing_support::as_unprivileged(*who, [&] {
                std::string wrong;
                const auto check = [&wrong](bool held, const std::string& what) {
                    if (!held) wrong += what + "\n";
                };
                const std::string name = c.target.filename().string();
                const fs::path other = c.target.parent_path() / ("OTHER-" + name);
                testing_support::write_file(c.target, old);
                std::error_code ec;
                fs::remove(other, ec);
                if (c.copies_in == dir.path()) check(::link(c.target.c_str(), other.c_str()) == 0, "link");
                else check(::chmod(closed.c_str(), 0555) == 0, "chmod");
                const int ended = write_and_end(c.target.string(), fresh, sig, scratch.string());
                check(ended == sig, "ended by " + std::to_string(ended));
                const auto copies = copies_of(c.copies_in, name);
                if (sig == SIGKILL) {
                    // Half written over; the old contents whole in the copy, its owner's alone.
                    check(testing_support::read_file(c.target) ==
                              fresh.substr(0, fresh.size() / 2) + old.substr(fresh.size() / 2),
                          "the file is not the half written");
                    check(copies.size() == 1, std::to_string(copies.size()) + " copies");
                    if (copies.size() == 1) {
                        check(testing_support::read_file(copies[0]) == old, "the copy is not whole");
                        struct stat st {};
                        check(::stat(copies[0].c_str(), &st) == 0 && (st.st_mode & 0777) == 0600,
                              "the copy is not its owner's alone");
                        fs::remove(copies[0], ec);
                    }
                } else {
                    check(testing_support::read_file(c.target) == old, "the old contents are not back");
                    if (c.copies_in == dir.path())
                        check(testing_support::read_file(other) == old, "the other name's are not");
                    check(copies.empty(), "the copy was left");
                }
                ::chmod(closed.c_str(), 0755);
                fs::remove(other, ec);
                return wrong;
            });
            EXPECT_EQ(said, "");
        }
    }
}

// A write that is done, dropped or failed leaves no copy behind, and the copy
// is there, whole, while the write goes on.
TEST(OldContents, TheCopyLastsAsLongAsTheWrite) {
    testing_support::TempDir dir("pelverin-old-contents");
    const fs::path target = dir.path() / "REPORT.PRN", other = dir.path() / "OTHER.PRN";
    testing_support::write_file(target, "the old report");
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
    for (const bool commit : {false, true}) {
        platform::AtomicFile file;
        ASSERT_TRUE(file.open(target.string())) << file.error();
        ASSERT_TRUE(file.write("the new report, longer"));
        const auto copies = copies_of(dir.path(), "REPORT.PRN");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(testing_support::read_file(copies[0]), "the old report");
        if (commit) {
            EXPECT_TRUE(file.commit()) << file.error();
            EXPECT_EQ(testing_support::read_file(other), "the new report, longer");
        } else {
            file.abandon();
            EXPECT_EQ(testing_support::read_file(other), "the old report");
        }
        EXPECT_TRUE(copies_of(dir.path(), "REPORT.PRN").empty()) << commit;
    }
}

}  // namespace
