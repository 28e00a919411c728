#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// What can be read from `fd` now, without waiting.
std::string drain(int fd) {
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    return got;
}

bool is_link(const std::string& p) {
    return fs::is_symlink(fs::symlink_status(p));
}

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
    EXPECT_NE(file.error().find("cannot write " + target), std::string::npos) << file.error();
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

// A link is followed: the file it names is replaced in that file's own folder
// (where the temporary goes too) and the link stays a link, whether it is
// relative, absolute, one of a chain, or names a file not written yet.
TEST_F(AtomicFileTest, ALinkIsFollowedAndStays) {
    fs::create_directory(path("real"));
    put(path("real/REPORT.PRN"), "old");
    fs::create_symlink("real/REPORT.PRN", path("relative"));
    fs::create_symlink(path("relative"), path("chain"));
    fs::create_symlink("NEW.PRN", path("real/dangling"));
    const struct {
        std::string link, file;
    } cases[] = {{"relative", "real/REPORT.PRN"},
                 {"chain", "real/REPORT.PRN"},
                 {"real/dangling", "real/NEW.PRN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        std::string error;
        ASSERT_TRUE(platform::write_file_whole(path(c.link), "through " + c.link, error)) << error;
        EXPECT_TRUE(is_link(path(c.link)));
        EXPECT_EQ(read(path(c.file)), "through " + c.link);
    }
    EXPECT_EQ(entries(), 3u);  // real/, relative, chain: no temporary beside the links
    EXPECT_EQ(static_cast<std::size_t>(
                  std::distance(fs::directory_iterator(path("real")), fs::directory_iterator())),
              3u);  // REPORT.PRN, NEW.PRN, dangling

    fs::create_symlink("loop", path("loop"));
    std::string error;
    EXPECT_FALSE(platform::write_file_whole(path("loop"), "x", error));
    EXPECT_NE(error.find("cannot create " + path("loop")), std::string::npos) << error;
    EXPECT_TRUE(is_link(path("loop")));
}

// A FIFO is written as it is: the reader gets the bytes and the FIFO stays.
TEST_F(AtomicFileTest, AFifoIsWrittenDirectly) {
    const std::string fifo = path("REPORT.PRN");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, path("link"));
    for (const std::string& name : {fifo, path("link")}) {
        SCOPED_TRACE(name);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        std::string error;
        EXPECT_TRUE(platform::write_file_whole(name, "a report\r\n\f", error)) << error;
        EXPECT_EQ(drain(reader), "a report\r\n\f");
        ::close(reader);
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    }
    EXPECT_TRUE(is_link(path("link")));
    EXPECT_EQ(entries(), 2u);
}

// A FIFO whose reader has gone gives a write error; the program goes on.
TEST_F(AtomicFileTest, AFifoWithoutItsReaderIsAWriteError) {
    const std::string fifo = path("REPORT.PRN");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    platform::AtomicFile file;
    ASSERT_TRUE(file.open(fifo)) << file.error();
    ::close(reader);
    EXPECT_FALSE(file.write("a report"));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), "cannot write " + fifo + ": " + std::strerror(EPIPE));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

// A socket of the file system is connected to and written.
TEST_F(AtomicFileTest, ASocketIsWrittenDirectly) {
    const std::string name = path("sock");
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(name.size(), sizeof address.sun_path);
    name.copy(address.sun_path, name.size());
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    std::string error;
    EXPECT_TRUE(platform::write_file_whole(name, "to the socket", error)) << error;
    const int peer = ::accept4(server, nullptr, nullptr, SOCK_NONBLOCK);
    EXPECT_GE(peer, 0);
    if (peer >= 0) {
        EXPECT_EQ(drain(peer), "to the socket");
        ::close(peer);
    }
    ::close(server);
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(name)));
}

// A device's write error is reported, and the link to it stays. (Only a link
// is written: a test never risks a real device node.)
TEST_F(AtomicFileTest, AWriteErrorOfADeviceIsReported) {
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    const std::string link = path("full");
    fs::create_symlink("/dev/full", link);
    std::string error;
    EXPECT_FALSE(platform::write_file_whole(link, "any bytes", error));
    EXPECT_EQ(error, "cannot write " + link + ": " + std::strerror(ENOSPC));
    EXPECT_TRUE(is_link(link));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(entries(), 1u);
}

// The names of this process's descriptors are those descriptors, whatever they
// are open on: here a pipe, as standard output is in a pipeline.
TEST_F(AtomicFileTest, ANameOfAnOpenDescriptorIsThatDescriptor) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe2(pipe_fds, O_NONBLOCK), 0);
    const std::string n = std::to_string(pipe_fds[1]);
    fs::create_symlink("/proc/self/fd/" + n, path("link"));
    for (const std::string& name : {"/proc/self/fd/" + n, "/dev/fd/" + n, path("link")}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_TRUE(platform::write_file_whole(name, "into " + name, error)) << error;
        EXPECT_EQ(drain(pipe_fds[0]), "into " + name);
    }
    EXPECT_TRUE(is_link(path("link")));
    EXPECT_EQ(::fcntl(pipe_fds[1], F_GETFD), 0) << "the descriptor itself stays open";
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);

    // A link to standard output, with standard output a pipe for the while.
    ASSERT_EQ(::pipe2(pipe_fds, O_NONBLOCK), 0);
    fs::create_symlink("/dev/stdout", path("stdout"));
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(pipe_fds[1], 1);
    std::string error;
    const bool wrote = platform::write_file_whole(path("stdout"), "to standard output", error);
    ::dup2(saved, 1);
    ::close(saved);
    EXPECT_TRUE(wrote) << error;
    EXPECT_EQ(drain(pipe_fds[0]), "to standard output");
    EXPECT_TRUE(is_link(path("stdout")));
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
}

TEST_F(AtomicFileTest, WriteWithoutOpenFails) {
    platform::AtomicFile file;
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(file.error().empty());
}

}  // namespace
