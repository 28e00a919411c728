#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pc/emulated_pc.h"
#include "pc/facts.h"
#include "values/date.h"

namespace pc {

// The facts of an emulated PC as a test programs them. Out of the box: DOS
// 5.0, drive letters A to E with C current and fixed, a ROM dated 01/10/92, an
// 80386, a VGA colour display, 640 K, a three-button mouse, neither APPEND nor
// KEYB. Every fact is a member to set; what the machine was told is recorded.
class FakeFacts : public Facts {
  public:
    // DOS.
    std::uint8_t dos_major_version = 5, dos_minor_version = 0;
    std::map<int, Drive> drives;  // by drive number, 1 = A; absent ones are invalid
    int current_drive = 2;        // 0 = A
    int drive_letters = 5;        // A to E
    std::string current_dir;      // of the current drive, no drive letter or leading backslash
    std::vector<values::Date> dates_set;  // what the set-date service accepted
    std::vector<TimeOfDay> times_set;     // what the set-time service accepted

    // BIOS.
    std::string rom_date_text = "01/10/92";  // the 8 bytes at F000:FFF5
    std::uint8_t model = 0xFC;
    std::string rom_window;  // from FE00:0000, zeros after it
    std::uint16_t memory = 640;
    std::uint16_t equipment_list = 0x0020;  // bits 4-5: 10b colour 80 × 25, 11b monochrome
    std::uint8_t display = 8;               // INT 10h 1A00h: 8 VGA colour, ...; 0 no such call
    bool ega_bios = false;                  // INT 10h 12h/10h answers (an EGA is there)
    Processor cpu = Processor::k80386;
    std::uint32_t tick_count = 0;      // the BIOS tick counter; pauses move it on
    std::vector<std::uint16_t> tones;  // each divisor the speaker took, 0 for quiet

    // DOS extensions on the multiplex interrupt.
    bool append_installed = false;
    std::string append;
    bool keyb_installed = false;
    std::string keyb_code = "GR";
    std::vector<std::uint8_t> keyb_switches;  // 00h for each switch to US, FFh back

    // Mouse: present, its buttons, and what the buttons do at each read (the
    // last state stays once the script is used up).
    bool mouse_present = true;
    int mouse_buttons = 3;
    std::deque<unsigned> button_script;
    unsigned buttons = 0;
    // The device moves to a cell (the driver takes it at its next read).
    void move_mouse(int row, int col);

    // The program's keyboard.
    std::deque<int> keys;
    std::chrono::milliseconds paused{0};

    // Facts.
    std::uint8_t dos_major() override { return dos_major_version; }
    std::uint8_t dos_minor() override { return dos_minor_version; }
    int default_drive() override { return current_drive; }
    int drive_count() override { return drive_letters; }
    void choose_drive(int drive) override;
    std::optional<Drive> drive_at(int number) override;
    std::string folder_of(int number) override;
    void set_date(values::Date date) override { dates_set.push_back(date); }
    void set_time(TimeOfDay time) override { times_set.push_back(time); }
    const std::string& rom_date() override { return rom_date_text; }
    const std::string& rom_strings() override { return rom_window; }
    std::uint8_t model_byte() override { return model; }
    std::uint16_t memory_kb() override { return memory; }
    std::uint16_t equipment() override { return equipment_list; }
    std::uint8_t display_code() override { return display; }
    bool ega() override { return ega_bios; }
    Processor processor() override { return cpu; }
    std::uint32_t ticks() override { return tick_count; }
    void tone(std::uint16_t divisor) override { tones.push_back(divisor); }
    std::optional<std::string> append_path() override;
    std::string keyb_layout() override { return keyb_installed ? keyb_code : ""; }
    void keyb_switch(bool us) override { keyb_switches.push_back(us ? 0x00 : 0xFF); }
    MouseDriver::Device mouse() override;
    int key_now() override;
    // Throws when no key is queued: a test that waits for a key must give one.
    int key_wait() override;
    void key_put(int key) override;
    // Moves the tick counter on; throws once a day has passed, as a test that
    // waits that long is stuck.
    void rest(std::chrono::milliseconds duration) override;

  private:
    int mouse_row_ = 0, mouse_col_ = 0;
    std::uint64_t mouse_events_ = 0;
};

// The emulated PC over a test's facts, with a record of every interrupt call
// and port write.
class FakeMachine : public FakeFacts, public EmulatedPc {
  public:
    FakeMachine();

    struct Call {
        std::uint8_t vector;
        Registers in;
    };
    std::vector<Call> calls;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> port_writes;
    // The keys put into the keyboard with the number of interrupt calls made by then.
    std::vector<std::pair<int, std::size_t>> keys_put;
    // Calls of one vector and AX, in order.
    std::vector<Registers> calls_of(std::uint8_t vector, std::uint16_t ax) const;

    Registers interrupt(std::uint8_t vector, Registers in) override;
    void out(std::uint16_t port, std::uint8_t value) override;
    void keyboard(int key) override;
    using EmulatedPc::set_port61;
};

}  // namespace pc
