#include "platform/block_reserve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr long kExt4 = 0xEF53;  // the super block magic of ext2, ext3 and ext4

}  // namespace

BlockReserve::BlockReserve(int fd) {
    struct stat st {};
    struct statfs fs {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::fstatfs(fd, &fs) != 0 || fs.f_type != kExt4) return;
    fd_ = fd;
}

void BlockReserve::ahead(std::size_t bytes) {
    if (fd_ < 0 || bytes == 0) return;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    // A file system that cannot claim (ext2 and ext3 have no extents) is
    // left to its writes from then on.
    if (at < 0 || ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, at, static_cast<off_t>(bytes)) != 0)
        fd_ = -1;
}

}  // namespace platform
