#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/real_memory.h"
#include "pc/speaker_ports.h"
#include "platform/clock.h"

namespace platform::pc {

// What the host machine takes from the program's console and keyboard (the
// program wires them in; this layer knows no screen). A part left empty is
// missing: no mouse, no keys, no bell, a colour display.
struct HostConsole {
    std::function<bool()> has_mouse{};
    // Switches the console's mouse reporting on or off.
    std::function<void(bool)> mouse_reporting{};
    // The mouse as the console last heard of it, in cells.
    std::function<PointerReport()> mouse{};
    std::function<bool()> is_color{};
    std::function<int()> inkey{};
    std::function<int()> wait_key{};
    std::function<void(int)> keyboard{};
    // Rings the console's bell (a terminal has no speaker to hold a tone on).
    std::function<void(double hz)> bell{};
};

// The emulated PC answered from the host: DOS and BIOS facts come from the
// machine itself (the current folder's file system and block device, the kernel
// release, the firmware's date and vendor, the system's keyboard layout, the
// monotonic clock), the mouse from the console, the date and time from the
// program's own clock, the print spooler from whatever resident program is installed. What the host
// has no fact for is a fixed answer, all of them in one list at the top of host_machine.cpp.
class HostMachine : public Machine {
  public:
    // `folder`: the current folder of drive C (empty: the process's own). `root`:
    // where /proc, /sys and /etc are looked for (tests lay out their own).
    explicit HostMachine(Clock& clock, HostConsole console = {}, std::filesystem::path folder = {},
                         std::filesystem::path root = "/");
    ~HostMachine() override;
    HostMachine(const HostMachine&) = delete;
    HostMachine& operator=(const HostMachine&) = delete;

    Registers interrupt(std::uint8_t vector, Registers in) override;
    std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) override;
    std::uint16_t peek_word(std::uint16_t segment, std::uint16_t offset) override;
    void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override;
    void write_flags(std::uint16_t value) override { flags_ = value; }
    std::uint16_t read_flags() override;
    std::uint8_t in(std::uint16_t port) override { return speaker_.in(port); }
    void out(std::uint16_t port, std::uint8_t value) override;
    int inkey() override;
    int wait_key() override;
    void keyboard(int key) override;
    void pause(std::chrono::milliseconds duration) override;

    // What the host was found to be, read once at construction.
    int kernel_major() const { return dos_major_; }
    int kernel_minor() const { return dos_minor_; }
    const std::string& keyb_code() const { return keyb_code_; }
    // The current folder of drive C, absolute.
    std::filesystem::path folder() const;

  private:
    Registers dos(Registers in);
    Registers multiplex(Registers in);
    Registers video(Registers in);
    std::uint32_t ticks() const;
    bool colour() const { return !console_.is_color || console_.is_color(); }

    Clock& clock_;
    HostConsole console_;
    std::filesystem::path folder_;
    std::filesystem::path root_;
    RealMemory memory_;
    MouseDriver driver_;
    SpeakerPorts speaker_;
    std::uint16_t flags_ = 0;
    int dos_major_ = 0, dos_minor_ = 0;
    std::string keyb_code_;
    bool keyb_us_ = false;
    bool reporting_asked_ = false;
    bool speaker_device_ = false;  // the real speaker of a Linux virtual console sounds
};

}  // namespace platform::pc
