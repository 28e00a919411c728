#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace cli {

// Rows put together in a block of memory and appended to the output a block
// at a time: a row is written at a pointer, with no call to append each part.
class RowBlock {
  public:
    // The most a row puts in the block between start() and end_row(),
    // ShortText's bytes past a text included.
    static constexpr std::size_t kRowRoom = 1024;

    explicit RowBlock(std::string& out) : out_(out) {}
    ~RowBlock() { flush(); }
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    // Where the next row goes, with kRowRoom bytes of room.
    char* start() {
        if (static_cast<std::size_t>(buf_ + sizeof buf_ - p_) < kRowRoom) flush();
        return p_;
    }
    // The row (or its part so far) ends at `p`.
    void end_row(char* p) { p_ = p; }
    // The output, all that was put before `p` in it: for a part written the
    // long way, after which the row goes on at start().
    std::string& out_at(char* p) {
        p_ = p;
        flush();
        return out_;
    }
    void flush() {
        out_.append(buf_, p_);
        p_ = buf_;
    }

  private:
    std::string& out_;
    char buf_[16 << 10];
    char* p_ = buf_;
};

// A text of at most N bytes (a multiple of 16) put as whole blocks of 16,
// the bytes past it written over by what follows; kRowRoom leaves room.
template <std::size_t N>
class ShortText {
    static_assert(N % 16 == 0);

  public:
    ShortText() = default;
    explicit ShortText(std::string_view text) { set(text); }

    // False (and the text empty) when it is longer than N.
    bool set(std::string_view text) {
        size_ = 0;
        if (text.size() > N) return false;
        std::memcpy(bytes_, text.data(), text.size());
        size_ = text.size();
        return true;
    }
    // The `size` bytes at `p` (at most N), which has N bytes to read.
    void set_from_room(const char* p, std::size_t size) {
        std::memcpy(bytes_, p, N);
        size_ = size;
    }
    char* put(char* p) const {
        for (std::size_t at = 0; at < size_; at += 16) std::memcpy(p + at, bytes_ + at, 16);
        return p + size_;
    }
    std::size_t size() const { return size_; }

  private:
    char bytes_[N] = {};
    std::size_t size_ = 0;
};

}  // namespace cli
