#pragma once

#include <cstddef>

namespace platform {

// Disk blocks given to bytes before they are written, where that makes a long
// write cheaper: on an ext4 file, claiming the blocks of a run of writes at
// once costs the kernel about a quarter less than its reserving them block by
// block as each write lands. Exactly the bytes about to be written are
// claimed (the size is left alone), so a file never keeps blocks past its
// end; anywhere else, or when the claim fails, nothing is done and the writes
// go on as they would.
class BlockReserve {
  public:
    BlockReserve() = default;
    // For writes to `fd`.
    explicit BlockReserve(int fd);

    // Before writing `bytes` at the descriptor's position: claims their blocks.
    void ahead(std::size_t bytes);

  private:
    int fd_ = -1;  // -1 where claiming does not pay
};

}  // namespace platform
