#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/mouse_module.h"
#include "pc/registers.h"

namespace pc {

// Interrupt vectors the routines call.
constexpr std::uint8_t kVideoBios = 0x10;
constexpr std::uint8_t kDos = 0x21;
constexpr std::uint8_t kMultiplex = 0x2F;  // APPEND (B7h), KEYB (ADh), PRINT (01h)
constexpr std::uint8_t kMouseDriver = 0x33;

// Places in memory the routines read.
constexpr std::uint16_t kBiosDataSegment = 0x0040;
constexpr std::uint16_t kEquipmentOffset = 0x0010;   // word: the equipment list
constexpr std::uint16_t kMemorySizeOffset = 0x0013;  // word: conventional memory, K
constexpr std::uint16_t kTickCountOffset = 0x006C;   // double word: timer ticks
constexpr std::uint16_t kRomSegment = 0xF000;
constexpr std::uint16_t kRomDateOffset = 0xFFF5;  // 8 bytes "MM/DD/YY"
constexpr std::uint16_t kModelByteOffset = 0xFFFE;
constexpr std::uint16_t kRomWindowSegment = 0xFE00;  // 8192 bytes searched by ROMFIND
constexpr std::uint16_t kRomWindowSize = 8192;
// The program's own data, where it hands DOS a buffer to fill (DS:SI).
constexpr std::uint16_t kProgramDataSegment = 0x5000;
// The longest folder path the emulated DOS gives, its closing zero included (the
// long-name limit of later DOS versions; 64 was the old one).
constexpr std::uint16_t kPathBufferSize = 260;

// The ports of the timer and the speaker.
constexpr std::uint16_t kTimerChannel2Port = 0x42;
constexpr std::uint16_t kTimerCommandPort = 0x43;
constexpr std::uint16_t kSpeakerPort = 0x61;
// The timer's input clock, Hz.
constexpr long kTimerHz = 1193180;

class Machine;

// A resident program on the multiplex interrupt (INT 2Fh), answering the calls
// that carry its own number in AH (as PRINT answers AH = 01h).
class ResidentProgram {
  public:
    virtual ~ResidentProgram() = default;
    virtual Registers call(Machine& pc, Registers in) = 0;
};

// The emulated PC that the DOS, BIOS and mouse routines speak to: interrupts
// with registers in and out, memory (the BIOS data and ROM areas and whatever an
// interrupt points to), the flags register, the ports, and the program's
// keyboard. HostMachine answers from this machine, FakeMachine as a test programs
// it.
class Machine {
  public:
    virtual ~Machine() = default;

    // INT `vector` with the registers `in`; the registers as the call left them.
    // A vector nobody serves returns them unchanged.
    virtual Registers interrupt(std::uint8_t vector, Registers in) = 0;

    // Real-mode memory, segment:offset (addresses wrap at 1 MiB, as on an 8086).
    virtual std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) = 0;
    virtual void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) = 0;
    // A word, read whole (so a counter is not read half before and half after a tick).
    virtual std::uint16_t peek_word(std::uint16_t segment, std::uint16_t offset) {
        return Registers::word(peek(segment, static_cast<std::uint16_t>(offset + 1)),
                               peek(segment, offset));
    }
    // A zero-terminated text at segment:offset, at most `limit` bytes.
    std::string peek_text(std::uint16_t segment, std::uint16_t offset, std::size_t limit);
    // The bytes of `text` from segment:offset on, and a closing zero.
    void poke_text(std::uint16_t segment, std::uint16_t offset, std::string_view text);

    // The flags register: written, then read back (which bits stick tells the processor).
    virtual void write_flags(std::uint16_t value) = 0;
    virtual std::uint16_t read_flags() = 0;

    // I/O ports.
    virtual std::uint8_t in(std::uint16_t port) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;

    // The program's keyboard: a key taken without waiting (0 when none), a key
    // waited for, a key put into the buffer for the next read. Hot keys are not
    // served by any of them.
    virtual int inkey() = 0;
    virtual int wait_key() = 0;
    virtual void keyboard(int key) = 0;

    // Lets about `duration` pass without spending the processor (a wait loop's
    // breath: a busy wait of the old machine becomes a sleep here).
    virtual void pause(std::chrono::milliseconds duration) = 0;

    // The mouse routines' module state, one for each run of the program on this
    // machine.
    MouseModule& mouse_module() { return mouse_module_; }

    // Puts `program` on the multiplex interrupt under `id`, its AH (nullptr takes
    // it off again). The program must outlive the machine or be taken off first.
    void install(std::uint8_t id, ResidentProgram* program) {
        std::erase_if(residents_, [id](const Resident& r) { return r.id == id; });
        if (program != nullptr) residents_.push_back({id, program});
    }

  protected:
    ResidentProgram* resident(std::uint8_t id) const {
        for (const Resident& r : residents_)
            if (r.id == id) return r.program;
        return nullptr;
    }

  private:
    // The few programs installed, by their id.
    struct Resident {
        std::uint8_t id;
        ResidentProgram* program;
    };
    MouseModule mouse_module_;
    std::vector<Resident> residents_;
};

}  // namespace pc
