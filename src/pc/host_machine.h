#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "pc/emulated_pc.h"
#include "pc/facts.h"
#include "pc/mouse_driver.h"
#include "platform/clock.h"

namespace pc {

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

// This machine's facts as the emulated PC's: the current folder's file system
// (statvfs) and block device (/sys) as drive C, the kernel release as the DOS
// version, the firmware's date and vendor as the ROM's, the system's keyboard
// layout as KEYB's, the monotonic clock as the ticks, the console's mouse,
// keys and colours, and the program's own clock set by the date and time
// services. What the host has no fact for is a fixed answer, all of them in
// one list at the top of host_machine.cpp.
class HostFacts : public Facts {
  public:
    // `folder`: the current folder of drive C (empty: the process's own). `root`:
    // where /proc, /sys and /etc are looked for (tests lay out their own).
    HostFacts(platform::Clock& clock, HostConsole console, std::filesystem::path folder,
              std::filesystem::path root);
    ~HostFacts() override;
    HostFacts(const HostFacts&) = delete;
    HostFacts& operator=(const HostFacts&) = delete;

    // The current folder of drive C, absolute.
    std::filesystem::path folder() const;

    std::uint8_t dos_major() override { return read().dos_major; }
    std::uint8_t dos_minor() override { return read().dos_minor; }
    int default_drive() override;
    int drive_count() override;
    void choose_drive(int) override {}  // drive C is the only one, and stays current
    std::optional<Drive> drive_at(int number) override;
    std::string folder_of(int number) override;
    void set_date(values::Date date) override { clock_.set_date(date); }
    void set_time(TimeOfDay time) override;
    const std::string& rom_date() override { return read().rom_date; }
    const std::string& rom_strings() override { return read().rom_strings; }
    std::uint8_t model_byte() override;
    std::uint16_t memory_kb() override;
    std::uint16_t equipment() override { return colour() ? 0x0020 : 0x0030; }
    std::uint8_t display_code() override { return colour() ? 8 : 1; }
    bool ega() override { return colour(); }
    Processor processor() override;
    std::uint32_t ticks() override;
    void tone(std::uint16_t divisor) override;
    std::optional<std::string> append_path() override;
    std::string keyb_layout() override { return read().keyb_code; }
    // Keys reach the program as characters the host's layout already made, so
    // the choice changes nothing.
    void keyb_switch(bool) override {}
    MouseDriver::Device mouse() override;
    int key_now() override { return console_.inkey ? console_.inkey() : 0; }
    int key_wait() override { return console_.wait_key ? console_.wait_key() : 0; }
    void key_put(int key) override {
        if (console_.keyboard) console_.keyboard(key);
    }
    void rest(std::chrono::milliseconds duration) override;

  private:
    // What the system's files say, read when first asked (only the system
    // statistics ask), then kept.
    struct SystemFiles {
        std::uint8_t dos_major = 0, dos_minor = 0;
        std::string keyb_code;
        std::string rom_date;
        std::string rom_strings;
    };
    const SystemFiles& read();
    bool colour() const { return !console_.is_color || console_.is_color(); }

    platform::Clock& clock_;
    HostConsole console_;
    std::filesystem::path folder_;
    std::filesystem::path root_;
    std::optional<SystemFiles> files_;
    bool reporting_asked_ = false;
    bool speaker_device_ = false;  // the real speaker of a Linux virtual console sounds
};

// The emulated PC answered from the host's facts.
class HostMachine : public HostFacts, public EmulatedPc {
  public:
    explicit HostMachine(platform::Clock& clock, HostConsole console = {},
                         std::filesystem::path folder = {}, std::filesystem::path root = "/")
        : HostFacts(clock, std::move(console), std::move(folder), std::move(root)),
          EmulatedPc(static_cast<HostFacts&>(*this)) {}
};

}  // namespace pc
