#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "pc/mouse_driver.h"
#include "pc/processor.h"
#include "values/date.h"

namespace pc {

// A drive as DOS describes it: what kind of medium, and its space in clusters
// (nothing when the file system cannot tell).
struct DiskSpace {
    std::uint16_t sectors_per_cluster = 8, bytes_per_sector = 512;
    std::uint16_t total_clusters = 0, free_clusters = 0;
};
struct Drive {
    enum class Kind { Fixed, Removable, Remote };
    Kind kind = Kind::Fixed;
    std::optional<DiskSpace> space = DiskSpace{};
};

// A time of day as DOS's set-time service takes it.
struct TimeOfDay {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    bool operator==(const TimeOfDay&) const = default;
};

// What the emulated PC is: the facts behind the DOS, BIOS and multiplex
// services and the BIOS data and ROM areas, in the machine's own terms and
// never as registers. One encoder (EmulatedPc) turns them into the registers
// and memory the routines read; the host and a test each give their facts.
class Facts {
  public:
    virtual ~Facts() = default;

    // DOS.
    virtual std::uint8_t dos_major() = 0;
    virtual std::uint8_t dos_minor() = 0;
    virtual int default_drive() = 0;  // 0 = A
    virtual int drive_count() = 0;    // the drive letters there are
    // Makes `drive` (0 = A) the default one when there is such a drive.
    virtual void choose_drive(int drive) = 0;
    // Drive `number` (1 = A); nothing for a drive that is not there.
    virtual std::optional<Drive> drive_at(int number) = 0;
    // The current folder of drive `number` (1 = A): from its root, without a
    // leading backslash, folders separated by backslashes.
    virtual std::string folder_of(int number) = 0;
    // The date and the time of day, already checked as DOS checks them.
    virtual void set_date(values::Date date) = 0;
    virtual void set_time(TimeOfDay time) = 0;

    // BIOS.
    // The 8 characters "MM/DD/YY" (fewer: zeros after), and the ROM's texts
    // from FE00:0000, zeros after them. Read a byte at a time, so handed out as
    // held, not copied.
    virtual const std::string& rom_date() = 0;
    virtual const std::string& rom_strings() = 0;
    virtual std::uint8_t model_byte() = 0;
    virtual std::uint16_t memory_kb() = 0;    // conventional memory
    virtual std::uint16_t equipment() = 0;    // the equipment list word
    virtual std::uint8_t display_code() = 0;  // what INT 10h 1A00h gives in BL; 0: no such call
    virtual bool ega() = 0;                   // an EGA BIOS answers INT 10h 12h/10h
    virtual Processor processor() = 0;
    virtual std::uint32_t ticks() = 0;  // the BIOS tick counter, 18.2 a second
    // The speaker sounds with the timer's divisor, or is quiet (0).
    virtual void tone(std::uint16_t divisor) = 0;

    // DOS extensions on the multiplex interrupt.
    virtual std::optional<std::string> append_path() = 0;  // nothing: no APPEND
    virtual std::string keyb_layout() = 0;                 // the two-letter code; "": no KEYB
    // KEYB is told to switch to the US layout (true) or back to its own.
    virtual void keyb_switch(bool us) = 0;

    // The mouse as a device, asked for once; its parts answer for the moment they are called.
    virtual MouseDriver::Device mouse() = 0;

    // The program's keyboard and the passing of time (see Machine).
    virtual int key_now() = 0;
    virtual int key_wait() = 0;
    virtual void key_put(int key) = 0;
    virtual void rest(std::chrono::milliseconds duration) = 0;
};

}  // namespace pc
