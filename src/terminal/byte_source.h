#pragma once

#include <cstddef>

namespace terminal {

// Where the terminal's input bytes come from: the terminal itself, or a test's
// script. Reads take a block of whatever has arrived, never a byte at a time.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Waits until input is there to read, at most `timeout_ms` (0: only looks).
    // False when nothing came in time or a signal ended the wait.
    virtual bool wait(int timeout_ms) = 0;
    // Reads up to `size` bytes of what has arrived. 0 when the terminal is gone
    // (its other end closed), -1 when nothing could be read this time (a signal,
    // or nothing there after all).
    virtual long read(char* into, std::size_t size) = 0;
};

// The input of a file descriptor (the terminal's standard input).
class FdByteSource : public ByteSource {
  public:
    explicit FdByteSource(int fd) : fd_(fd) {}
    bool wait(int timeout_ms) override;
    long read(char* into, std::size_t size) override;

  private:
    int fd_;
};

}  // namespace terminal
