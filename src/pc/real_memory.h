#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

namespace pc {

// The megabyte an 8086 addresses: segment × 16 + offset, wrapping at 1 MiB.
// It is mapped as zeroed pages the system gives on first touch, so that the few
// bytes a run uses cost a few pages, not the whole megabyte (and nothing until
// a byte is written).
class RealMemory {
  public:
    RealMemory() {
        void* p = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        bytes_.reset(static_cast<std::uint8_t*>(p));
    }

    static std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
        return (static_cast<std::uint32_t>(segment) * 16 + offset) % kSize;
    }
    std::uint8_t get(std::uint16_t segment, std::uint16_t offset) const {
        return bytes_[linear(segment, offset)];
    }
    void set(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
        bytes_[linear(segment, offset)] = value;
    }
    // The bytes of `text` from segment:offset on, and a closing zero.
    void set_text(std::uint16_t segment, std::uint16_t offset, std::string_view text) {
        for (char c : text) set(segment, offset++, static_cast<std::uint8_t>(c));
        set(segment, offset, 0);
    }

  private:
    static constexpr std::uint32_t kSize = 1u << 20;
    struct Unmap {
        void operator()(std::uint8_t* p) const { ::munmap(p, kSize); }
    };
    std::unique_ptr<std::uint8_t[], Unmap> bytes_;
};

}  // namespace pc
