#pragma once

#include "pc/facts.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/real_memory.h"
#include "pc/speaker_ports.h"

namespace pc {

// The one encoder of the emulated PC: the DOS services (INT 21h), the
// multiplex interrupt (INT 2Fh: APPEND, KEYB and whatever resident program is
// installed), the video BIOS's display queries (INT 10h), the mouse driver
// (INT 33h), the BIOS data and ROM areas, the flags register and the timer and
// speaker ports, each answered from `facts`. The host and a test differ only
// in the facts they give.
class EmulatedPc : public Machine {
  public:
    // `facts` must outlive the machine; here it is asked for its mouse only.
    explicit EmulatedPc(Facts& facts);

    Registers interrupt(std::uint8_t vector, Registers in) override;
    std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) override;
    std::uint16_t peek_word(std::uint16_t segment, std::uint16_t offset) override;
    void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override;
    void write_flags(std::uint16_t value) override { flags_ = value; }
    std::uint16_t read_flags() override;
    std::uint8_t in(std::uint16_t port) override { return speaker_.in(port); }
    void out(std::uint16_t port, std::uint8_t value) override;
    int inkey() override { return facts_.key_now(); }
    int wait_key() override { return facts_.key_wait(); }
    void keyboard(int key) override { facts_.key_put(key); }
    void pause(std::chrono::milliseconds duration) override { facts_.rest(duration); }

    const SpeakerPorts& speaker() const { return speaker_; }
    const MouseDriver& mouse_driver() const { return driver_; }

    // Where the emulated DOS extensions keep what they point to.
    static constexpr std::uint16_t kAppendSegment = 0x6000, kKeybSegment = 0x6100;

  protected:
    // Port 61h as the machine starts (the speaker gate's other bits).
    void set_port61(std::uint8_t value) { speaker_ = SpeakerPorts(value); }

  private:
    Registers dos(Registers in);
    Registers multiplex(Registers in);
    Registers video(Registers in);

    Facts& facts_;
    RealMemory memory_;
    MouseDriver driver_;
    SpeakerPorts speaker_;
    std::uint16_t flags_ = 0;
};

}  // namespace pc
