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
#include <thread>
#include <vector>

#include "platform/file_calls.h"
#include "platform/write_wait.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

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

// The calls that writing `bytes` to `target` makes, in order; none when the
// write failed.
std::vector<platform::FileCall> calls_of_a_write(const std::string& target,
                                                 const std::string& bytes) {
    std::vector<platform::FileCall> calls;
    platform::FileFaultsScope record([&](platform::FileCall c) {
        calls.push_back(c);
        return 0;
    });
    std::string error;
    if (!platform::write_file_whole(target, bytes, error)) calls.clear();
    return calls;
}

// Each call that puts the file on the disk failing in turn, as on a full disk
// (ENOSPC) or a failing device (EIO): the old file stays, no temporary is left,
// and the error names the file and the cause.
TEST_F(AtomicFileTest, AFailureAtAnyCallKeepsTheOldFile) {
    using platform::FileCall;
    const std::string target = path("REPORT.PRN");
    std::vector<FileCall> calls = calls_of_a_write(target, "new");
    EXPECT_EQ(calls, (std::vector<FileCall>{FileCall::create, FileCall::write, FileCall::flush,
                                            FileCall::close, FileCall::rename,
                                            FileCall::sync_folder}));
    // The folder is synced after the rename, when the new file is in place: a
    // folder that cannot be synced leaves the write done.
    {
        platform::FileFaultsScope faults(
            [](FileCall c) { return c == FileCall::sync_folder ? EIO : 0; });
        std::string error;
        EXPECT_TRUE(platform::write_file_whole(target, "synced or not", error)) << error;
        EXPECT_EQ(read(target), "synced or not");
    }
    calls.pop_back();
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

// "file/" names a folder, and "file" is none.
TEST_F(AtomicFileTest, ANameEndingInASlashAfterAFileIsNotAFolder) {
    put(path("REPORT.PRN"), "old");
    std::string error;
    EXPECT_FALSE(platform::write_file_whole(path("REPORT.PRN/"), "x", error));
    EXPECT_EQ(error, "cannot create " + path("REPORT.PRN/") + ": " + std::strerror(ENOTDIR));
    EXPECT_FALSE(platform::write_file_whole(path("REPORT.PRN/x"), "x", error));
    EXPECT_EQ(error, "cannot create " + path("REPORT.PRN/x") + ": " + std::strerror(ENOTDIR));
    EXPECT_EQ(read(path("REPORT.PRN")), "old");
    EXPECT_EQ(entries(), 1u);
}

struct FileLook {
    std::string bytes;
    unsigned mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    ino_t inode = 0;
    bool operator==(const FileLook&) const = default;
};

FileLook look(const std::string& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return {};
    return {testing_support::read_file(p), static_cast<unsigned>(st.st_mode & 07777), st.st_uid,
            st.st_gid, st.st_ino};
}

std::string describe(const FileLook& f) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", f.mode);
    return "\"" + f.bytes + "\" mode " + mode + " owner " + std::to_string(f.uid) + ":" +
           std::to_string(f.gid);
}

// A file of the user's own or of root's, with its mode; the user's own may
// have root's group, which the user is not in.
struct OwnedFile {
    std::string name;
    bool root_owned;
    unsigned mode;
    bool root_group = false;
    bool put(const std::string& target, const std::string& bytes,
             const testing_support::Unprivileged& who) const {
        testing_support::write_file(target, bytes);
        return (root_owned ||
                ::chown(target.c_str(), who.uid, root_group ? 0 : who.gid) == 0) &&
               ::chmod(target.c_str(), mode) == 0;
    }
};

// What an unprivileged run found wrong, one line a check.
struct Findings {
    std::string text;
    void check(bool held, const std::string& what) {
        if (!held) text += what + "\n";
    }
    void same(const FileLook& got, const FileLook& want, const std::string& what) {
        if (!(got == want)) text += what + ": " + describe(got) + ", not " + describe(want) + "\n";
    }
};

// Only files the user may write are replaced, as a shell's ">" refuses the
// others: a read-only file of the user's own, and root's file in the user's
// folder (which the user could otherwise replace, taking it over).
TEST_F(AtomicFileTest, AFileTheUserMayNotWriteIsLeftAsItWas) {
    const auto who = testing_support::unprivileged_user();
    if (!who) GTEST_SKIP() << "no unprivileged user to run as";
    ASSERT_TRUE(testing_support::give_folder(dir_.path(), *who));
    std::vector<OwnedFile> cases{{"OWN.PRN", false, 0444}};
    if (!who->is_self) cases.push_back({"ROOTS.PRN", true, 0644});
    for (const OwnedFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path(c.name);
        ASSERT_TRUE(c.put(target, "the old report", *who));
        const FileLook before = look(target);
        const std::string said = testing_support::as_unprivileged(*who, [&] {
            Findings f;
            std::string error;
            f.check(!platform::write_file_whole(target, "the new report", error), "replaced");
            f.check(error == "cannot write " + target + ": " + std::strerror(EACCES), error);
            return f.text;
        });
        EXPECT_EQ(said, "");
        EXPECT_EQ(look(target), before) << describe(look(target));
        ::unlink(target.c_str());
        EXPECT_EQ(entries(), 0u) << "a temporary was left";
    }
}

// A file the user may write but not replace by a new one of the same owner
// and group (root's file open to all, the user's own in root's group), or in
// a folder that takes no new name, is written
// in place: it keeps its owner, group and mode; a failed write (a file-size
// limit) puts its old contents back.
TEST_F(AtomicFileTest, AFileThatCannotBeReplacedIsWrittenInPlaceAndKeptOnFailure) {
    const auto who = testing_support::unprivileged_user();
    if (!who) GTEST_SKIP() << "no unprivileged user to run as";
    ASSERT_TRUE(testing_support::give_folder(dir_.path(), *who));
    ASSERT_EQ(::mkdir(path("closed").c_str(), 0755), 0);
    ASSERT_TRUE(testing_support::give_folder(path("closed"), *who));
    std::vector<OwnedFile> cases{{"closed/OWN.PRN", false, 0640}};
    if (!who->is_self) {
        cases.push_back({"ROOTS.PRN", true, 0666});
        cases.push_back({"ROOTS_GROUP.PRN", false, 0640, true});
    }
    for (const OwnedFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path(c.name);
        ASSERT_TRUE(c.put(target, "the old report", *who));
        ASSERT_EQ(::chmod(path("closed").c_str(), 0555), 0);
        FileLook want = look(target);
        const std::string said = testing_support::as_unprivileged(*who, [&] {
            Findings f;
            std::string error;
            f.check(platform::write_file_whole(target, "the new report, longer", error), error);
            want.bytes = "the new report, longer";
            f.same(look(target), want, "after the write");
            {
                testing_support::FileSizeLimit limit(64);
                f.check(limit.ok(), "no file-size limit");
                f.check(!platform::write_file_whole(target, std::string(5000, 'x'), error),
                        "wrote past the limit");
                f.check(error == "cannot write " + target + ": " + std::strerror(EFBIG), error);
            }
            f.same(look(target), want, "after the failed write");
            platform::AtomicFile dropped;
            f.check(dropped.open(target) && dropped.write("partial"), dropped.error());
            dropped.abandon();
            f.same(look(target), want, "after a dropped write");
            return f.text;
        });
        EXPECT_EQ(said, "");
        ::chmod(path("closed").c_str(), 0755);
        EXPECT_EQ(testing_support::read_file(target), "the new report, longer");
        ::unlink(target.c_str());
    }
    EXPECT_EQ(entries(), 1u) << "a temporary was left";
    EXPECT_TRUE(fs::is_empty(path("closed"))) << "a temporary was left";
}

// Replaced by root, a file keeps its owner, group and mode.
TEST_F(AtomicFileTest, AFileReplacedByRootKeepsItsOwner) {
    const auto who = testing_support::unprivileged_user();
    if (!who) GTEST_SKIP() << "no unprivileged user to run as";
    if (who->is_self) GTEST_SKIP() << "only root may give a file to another user";
    const std::string target = path("THEIRS.PRN");
    put(target, "old");
    ASSERT_EQ(::chown(target.c_str(), who->uid, who->gid), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    FileLook want = look(target);
    std::string error;
    ASSERT_TRUE(platform::write_file_whole(target, "new", error)) << error;
    want.bytes = "new";
    want.inode = look(target).inode;  // a new file, renamed over the old one
    EXPECT_EQ(look(target), want) << describe(look(target));
}

// A file with other names is written in place, so that every name sees the
// new contents; a failure at any call, or a dropped write, leaves every name
// with the old contents and no temporary.
TEST_F(AtomicFileTest, AFileWithOtherNamesIsWrittenInPlace) {
    using platform::FileCall;
    const std::string target = path("REPORT.PRN"), other = path("OTHER.PRN");
    put(target, "the old report, long");
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
    const FileLook before = look(target);
    std::vector<FileCall> calls = calls_of_a_write(target, "new");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(read(other), "new");
    EXPECT_EQ(look(target).inode, before.inode);
    EXPECT_EQ(entries(), 2u);
    // The file opened, its old contents copied beside it and put on the disk
    // with their name, then the file written.
    EXPECT_EQ(calls, (std::vector<FileCall>{FileCall::create, FileCall::create, FileCall::write,
                                            FileCall::flush, FileCall::close, FileCall::sync_folder,
                                            FileCall::write, FileCall::truncate, FileCall::flush,
                                            FileCall::close}));
    for (std::size_t failing = 0; failing < calls.size(); ++failing) {
        SCOPED_TRACE("call " + std::to_string(failing));
        put(target, "the old report, long");
        std::size_t n = 0;
        platform::FileFaultsScope faults([&](FileCall) { return n++ == failing ? EIO : 0; });
        std::string error;
        EXPECT_FALSE(platform::write_file_whole(target, "the new report, longer", error));
        EXPECT_EQ(error, "cannot write " + target + ": " + std::strerror(EIO));
        EXPECT_EQ(look(target), before) << describe(look(target));
        EXPECT_EQ(read(other), "the old report, long");
        EXPECT_EQ(entries(), 2u);
    }
    platform::AtomicFile dropped;
    ASSERT_TRUE(dropped.open(target));
    ASSERT_TRUE(dropped.write("the new report, longer"));
    EXPECT_EQ(read(other), "the new report, longer");  // written as it goes
    dropped.abandon();
    EXPECT_EQ(read(other), "the old report, long");
}

// A wait that counts how it was used and gives up or not as told.
class CountingWait : public platform::WriteWait {
  public:
    explicit CountingWait(std::function<bool(int)> cancel_at) : cancel_at_(std::move(cancel_at)) {}
    void begin(const std::string& target) override {
        ++begun;
        named = target;
    }
    bool cancel() override { return cancel_at_(++asked); }
    void end() override { ++ended; }
    int begun = 0, asked = 0, ended = 0;
    std::string named;

  private:
    std::function<bool(int)> cancel_at_;
};

// With a wait installed (as the screens have), a FIFO without a reader never
// blocks: the wait is asked until it gives up, or until a reader comes.
TEST_F(AtomicFileTest, AFifoWithoutAReaderIsWaitedForCancellably) {
    const std::string fifo = path("REPORT.PRN");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        CountingWait wait([](int asked) { return asked == 3; });
        platform::WriteWaitScope scope(wait);
        platform::AtomicFile file;
        EXPECT_FALSE(file.open(fifo));
        EXPECT_TRUE(file.cancelled());
        EXPECT_EQ(file.error(), "cannot create " + fifo + ": " + std::strerror(ECANCELED));
        EXPECT_EQ(wait.begun, 1);
        EXPECT_EQ(wait.asked, 3);
        EXPECT_EQ(wait.ended, 1);
        EXPECT_EQ(wait.named, fifo);
    }
    {
        CountingWait wait([](int) { return false; });
        platform::WriteWaitScope scope(wait);
        std::string got;
        std::thread reader([&] {
            while (wait.asked < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const int fd = ::open(fifo.c_str(), O_RDONLY);
            char buffer[256];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                got.append(buffer, static_cast<std::size_t>(n));
            ::close(fd);
        });
        std::string error;
        EXPECT_TRUE(platform::write_file_whole(fifo, "a report\r\n\f", error)) << error;
        reader.join();
        EXPECT_EQ(got, "a report\r\n\f");
        EXPECT_EQ(wait.begun, 1);
        EXPECT_EQ(wait.ended, 1);
    }
    {
        // A reader that holds the FIFO open and takes nothing: the write waits
        // once the FIFO is full, and the wait gives it up.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        CountingWait wait([](int asked) { return asked == 2; });
        platform::WriteWaitScope scope(wait);
        platform::AtomicFile file;
        ASSERT_TRUE(file.open(fifo)) << file.error();
        EXPECT_EQ(wait.begun, 0);
        EXPECT_FALSE(file.write(std::string(1 << 20, 'x')));
        EXPECT_TRUE(file.cancelled());
        EXPECT_EQ(file.error(), "cannot write " + fifo + ": " + std::strerror(ECANCELED));
        EXPECT_EQ(wait.begun, 1);
        EXPECT_EQ(wait.asked, 2);
        EXPECT_EQ(wait.ended, 1);
        ::close(reader);
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, WriteWithoutOpenFails) {
    platform::AtomicFile file;
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(file.error().empty());
}

}  // namespace
