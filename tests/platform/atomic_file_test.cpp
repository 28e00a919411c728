#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& p) { return testing_support::read_file(p); }
    static void put(const std::string& p, const std::string& bytes) {
        testing_support::write_file(p, bytes);
    }
    // Everything in the folder: no temporary may be left behind.
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()));
    }

    testing_support::TempDir dir_{"pelverin-atomic"};
};

TEST_F(AtomicFileTest, WritesNewFileAndReplacesOldOneWhole) {
    const std::string target = path("REPORT.PRN");
    std::string error;
    const std::string first("line 1\r\n\f\r\0end", 14);
    ASSERT_TRUE(platform::write_file_whole(target, first, error)) << error;
    EXPECT_EQ(read(target), first);
    EXPECT_TRUE(error.empty());

    ASSERT_TRUE(platform::write_file_whole(target, "short", error)) << error;
    EXPECT_EQ(read(target), "short");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, MissingFolderFailsNamingTheFile) {
    const std::string target = path("no-such-folder/REPORT.PRN");
    std::string error;
    EXPECT_FALSE(platform::write_file_whole(target, "data", error));
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFileTest, NameThatIsAFolderFailsAndKeepsIt) {
    const std::string target = path("SUB");
    fs::create_directory(target);
    put(path("SUB/keep.txt"), "kept");
    std::string error;
    EXPECT_FALSE(platform::write_file_whole(target, "data", error));
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(read(path("SUB/keep.txt")), "kept");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, TargetChangesOnlyAtCommit) {
    const std::string target = path("PRNTR.MEM");
    put(target, "old contents");
    platform::AtomicFile file;
    ASSERT_TRUE(file.open(target)) << file.error();
    ASSERT_TRUE(file.write("new "));
    ASSERT_TRUE(file.write("contents"));
    EXPECT_EQ(read(target), "old contents");
    EXPECT_EQ(entries(), 2u);  // the target and the temporary beside it
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(read(target), "new contents");
    EXPECT_EQ(entries(), 1u);
    EXPECT_FALSE(file.is_open());
}

TEST_F(AtomicFileTest, DroppedWithoutCommitLeavesOldFile) {
    const std::string target = path("SHEET.WK1");
    put(target, "old");
    {
        platform::AtomicFile file;
        ASSERT_TRUE(file.open(target));
        ASSERT_TRUE(file.write("partial"));
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissions) {
    const std::string target = path("REPORT.PRN");
    put(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(platform::write_file_whole(target, "new", error)) << error;
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A write that fails half-way (here: the file-size limit of the process) must
// not touch the old file, and the temporary must go.
TEST_F(AtomicFileTest, FailedWriteKeepsOldFile) {
    const std::string target = path("REPORT.PRN");
    put(target, "the old report");

    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct sigaction ignore {
    }, old_action{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old_action), 0);
    rlimit small = old_limit;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    platform::AtomicFile file;
    const bool opened = file.open(target);
    const bool wrote = opened && file.write(std::string(5000, 'x'));
    const bool later = file.write("more");
    const bool committed = file.commit();

    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    ::sigaction(SIGXFSZ, &old_action, nullptr);

    ASSERT_TRUE(opened);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(later);
    EXPECT_FALSE(committed);
    EXPECT_NE(file.error().find("Cannot write " + target), std::string::npos) << file.error();
    EXPECT_EQ(read(target), "the old report");
    EXPECT_EQ(entries(), 1u);
}

// Each call that puts the file on the disk failing in turn, as on a full disk
// (ENOSPC) or a failing device (EIO): the old file stays, no temporary is left,
// and the error names the file and the cause.
TEST_F(AtomicFileTest, AFailureAtAnyCallKeepsTheOldFile) {
    using platform::FileCall;
    const std::string target = path("REPORT.PRN");
    std::vector<FileCall> calls;
    {
        platform::FileFaultsScope record([&](FileCall c) {
            calls.push_back(c);
            return 0;
        });
        std::string error;
        ASSERT_TRUE(platform::write_file_whole(target, "new", error)) << error;
    }
    EXPECT_EQ(calls, (std::vector<FileCall>{FileCall::create, FileCall::write, FileCall::flush,
                                            FileCall::close, FileCall::rename}));
    for (std::size_t failing = 0; failing < calls.size(); ++failing) {
        for (int err : {ENOSPC, EIO}) {
            SCOPED_TRACE("call " + std::to_string(failing) + ", " + std::strerror(err));
            put(target, "the old report");
            std::size_t n = 0;
            platform::FileFaultsScope faults([&](FileCall) { return n++ == failing ? err : 0; });
            std::string error;
            EXPECT_FALSE(platform::write_file_whole(target, "the new report", error));
            EXPECT_NE(error.find(target + ": " + std::strerror(err)), std::string::npos) << error;
            EXPECT_EQ(read(target), "the old report");
            EXPECT_EQ(entries(), 1u);
        }
    }
}

TEST_F(AtomicFileTest, WriteWithoutOpenFails) {
    platform::AtomicFile file;
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(file.error().empty());
}

}  // namespace
