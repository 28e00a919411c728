// Blocks claimed ahead of a run of writes: exactly the bytes written, so
// the file ends where its bytes end and keeps no blocks past its end; a
// descriptor that is no ext4 file is left to its writes.
#include "platform/block_reserve.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace {

using testing_support::read_file;

bool put(int fd, const std::string& bytes) {
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

TEST(BlockReserve, ClaimsOnlyWhatIsWrittenFromWhereTheFileStands) {
    testing_support::TempDir dir;
    const std::string name = (dir.path() / "out.csv").string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    std::string expected = "written before\n";
    ASSERT_TRUE(put(fd, expected));
    platform::BlockReserve reserve(fd);
    // Runs of odd sizes, over many blocks and inside one.
    for (const std::size_t size :
         {std::size_t{1} << 20, std::size_t{4097}, std::size_t{3}, std::size_t{300001}}) {
        const std::string run(size, static_cast<char>('a' + size % 26));
        reserve.ahead(run.size());
        ASSERT_TRUE(put(fd, run));
        expected += run;
    }
    reserve.ahead(0);
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    struct statfs fs {};
    ASSERT_EQ(::fstatfs(fd, &fs), 0);
    ::close(fd);
    EXPECT_EQ(st.st_size, static_cast<off_t>(expected.size()));
    EXPECT_TRUE(read_file(name) == expected);
    // No block past the last byte's.
    const auto block = static_cast<long long>(st.st_blksize);
    const long long ends = (static_cast<long long>(expected.size()) + block - 1) / block * block;
    EXPECT_LE(static_cast<long long>(st.st_blocks) * 512, ends)
        << "file system type " << std::hex << fs.f_type;
}

TEST(BlockReserve, APipeIsLeftAlone) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    platform::BlockReserve pipe_reserve(ends[1]);
    pipe_reserve.ahead(1 << 20);
    ASSERT_TRUE(put(ends[1], "row\n"));
    char buf[8] = {};
    EXPECT_EQ(::read(ends[0], buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "row\n");
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
