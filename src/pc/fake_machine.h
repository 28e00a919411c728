#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/processor.h"
#include "pc/real_memory.h"
#include "pc/speaker_ports.h"
#include "values/date.h"

namespace platform::pc {

// The emulated PC as a test programs it. Out of the box: DOS 5.0, drive letters
// A to E with C current and fixed, a ROM dated 01/10/92, an 80386, a VGA colour
// display, 640 K, a three-button mouse, neither APPEND nor KEYB. Every fact is a
// member to set; every interrupt call is logged.
class FakeMachine : public Machine {
  public:
    FakeMachine();

    // DOS.
    std::uint8_t dos_major = 5, dos_minor = 0;
    struct Drive {
        bool fixed = true;             // IOCTL 4408h: 1 fixed, 0 removable
        bool ioctl_refused = false;    // 4408h and 4409h refused (as for a network drive)
        std::uint16_t attributes = 0;  // IOCTL 4409h, DX
        std::uint16_t sectors_per_cluster = 8, bytes_per_sector = 512;
        std::uint16_t total_clusters = 0, free_clusters = 0;
    };
    std::map<int, Drive> drives;  // by drive number, 1 = A; absent ones are invalid
    int current_drive = 2;        // 0 = A
    int drive_letters = 5;        // what selecting a drive answers: A to E
    std::string current_dir;      // of the current drive, no drive letter or leading backslash
    struct TimeSet {
        int hours, minutes, seconds, hundredths;
        bool operator==(const TimeSet&) const = default;
    };
    std::vector<values::Date> dates_set;  // what the set-date service accepted
    std::vector<TimeSet> times_set;       // what the set-time service accepted

    // BIOS.
    std::string rom_date = "01/10/92";  // the 8 bytes at F000:FFF5
    std::uint8_t model_byte = 0xFC;
    std::string rom_window;  // from FE00:0000, zeros after it
    std::uint16_t memory_kb = 640;
    std::uint16_t equipment = 0x0020;  // bits 4-5: 10b colour 80 × 25, 11b monochrome
    std::uint8_t display_code = 8;     // INT 10h 1A00h: 8 VGA colour, ...; 0 no such call
    bool ega = false;                  // INT 10h 12h/10h answers (an EGA is there)
    Processor processor = Processor::k80386;
    std::uint32_t ticks = 0;  // the BIOS tick counter; pause() moves it on

    // DOS extensions on the multiplex interrupt.
    bool append_installed = false;
    std::string append_path;
    bool keyb_installed = false;
    std::string keyb_code = "GR";
    std::vector<std::uint8_t> keyb_switches;  // BL of each AD82h call

    // Mouse: present, its buttons, and what the buttons do at each read (the
    // last state stays once the script is used up).
    bool mouse_present = true;
    int mouse_buttons = 3;
    std::deque<unsigned> button_script;
    unsigned buttons = 0;
    // The device moves to a cell (the driver takes it at its next read).
    void move_mouse(int row, int col);
    const MouseDriver& mouse_driver() const { return driver_; }

    // The program's keyboard, and the keys put into it with the number of
    // interrupt calls made by then.
    std::deque<int> keys;
    std::vector<std::pair<int, std::size_t>> keys_put;

    // Speaker.
    const SpeakerPorts& speaker() const { return speaker_; }
    void set_port61(std::uint8_t value) { speaker_ = SpeakerPorts(value); }

    // What the program did.
    struct Call {
        std::uint8_t vector;
        Registers in;
    };
    std::vector<Call> calls;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> port_writes;
    std::chrono::milliseconds paused{0};
    // Calls of one vector and AX, in order.
    std::vector<Registers> calls_of(std::uint8_t vector, std::uint16_t ax) const;

    // Machine.
    Registers interrupt(std::uint8_t vector, Registers in) override;
    std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) override;
    void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override;
    void write_flags(std::uint16_t value) override { flags_ = value; }
    std::uint16_t read_flags() override { return flags_read_back(processor, flags_); }
    std::uint8_t in(std::uint16_t port) override { return speaker_.in(port); }
    void out(std::uint16_t port, std::uint8_t value) override;
    int inkey() override;
    // Throws when no key is queued: a test that waits for a key must give one.
    int wait_key() override;
    void keyboard(int key) override;
    // Moves the tick counter on; throws once a day has passed, as a test that
    // waits that long is stuck.
    void pause(std::chrono::milliseconds duration) override;

    // Where the fake's DOS extensions keep what they point to.
    static constexpr std::uint16_t kAppendSegment = 0x6000, kKeybSegment = 0x6100;

  private:
    Registers dos(Registers in);
    Registers multiplex(Registers in);
    Registers video(Registers in);

    RealMemory memory_;
    MouseDriver driver_;
    SpeakerPorts speaker_;
    std::uint16_t flags_ = 0;
    int mouse_row_ = 0, mouse_col_ = 0;
    std::uint64_t mouse_events_ = 0;
};

}  // namespace platform::pc
