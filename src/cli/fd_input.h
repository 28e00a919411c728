#pragma once

#include <cstddef>
#include <ios>
#include <memory>
#include <streambuf>

namespace cli {

// An input stream's buffer over a file descriptor that tells a read error
// from the end: a failed read(2) makes the stream reading it bad (as a file
// stream's does), and error() gives its errno. Standard input a folder, or
// closed, then reads as an error, not as an empty input.
class FdInput : public std::streambuf {
  public:
    explicit FdInput(int fd) : fd_(fd) {}
    FdInput(const FdInput&) = delete;
    FdInput& operator=(const FdInput&) = delete;

    int error() const { return error_; }

  protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    // A regular file's position can be told and set (what is buffered is
    // dropped when it is set); any other descriptor's cannot (-1).
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

  private:
    // Reads up to n bytes into s, retrying on EINTR; throws on an error.
    std::size_t read_some(char* s, std::size_t n);

    static constexpr std::size_t kBuffer = 64 * 1024;

    int fd_;
    int error_ = 0;
    // Made at the first read through it: a buffer never read through (a line
    // answered without its input) costs no pages.
    std::unique_ptr<char[]> buf_;
};

}  // namespace cli
