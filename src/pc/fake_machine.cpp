#include "pc/fake_machine.h"

#include <algorithm>
#include <stdexcept>

#include "pc/dos_calendar.h"

namespace platform::pc {

namespace {

constexpr std::uint16_t kInvalidFunction = 0x01, kInvalidDrive = 0x0F;

std::uint8_t byte_of(const std::string& text, std::size_t i) {
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

}  // namespace

FakeMachine::FakeMachine()
    : driver_(MouseDriver::Device{
          .present = [this] { return mouse_present; },
          .buttons = 3,
          .read =
              [this] {
                  if (!button_script.empty()) {
                      buttons = button_script.front();
                      button_script.pop_front();
                  }
                  return PointerReport{.row = mouse_row_,
                                       .col = mouse_col_,
                                       .buttons = buttons,
                                       .events = mouse_events_};
              },
          .events = [this] { return mouse_events_; },
      }) {
    // A fixed disk C of about 20 MB, half of it free.
    drives[3] = Drive{.total_clusters = 5000, .free_clusters = 2500};
}

void FakeMachine::move_mouse(int row, int col) {
    mouse_row_ = row;
    mouse_col_ = col;
    ++mouse_events_;
}

std::vector<Registers> FakeMachine::calls_of(std::uint8_t vector, std::uint16_t ax) const {
    std::vector<Registers> out;
    for (const auto& c : calls)
        if (c.vector == vector && c.in.ax == ax) out.push_back(c.in);
    return out;
}

Registers FakeMachine::interrupt(std::uint8_t vector, Registers in) {
    calls.push_back({vector, in});
    switch (vector) {
        case kDos:
            return dos(in);
        case kMultiplex:
            return multiplex(in);
        case kVideoBios:
            return video(in);
        case kMouseDriver: {
            // The mouse's button count is the one programmed now.
            Registers out = driver_.call(in);
            if (in.ax == 0 && out.ax == 0xFFFF) out.bx = static_cast<std::uint16_t>(mouse_buttons);
            return out;
        }
        default:
            return in;
    }
}

Registers FakeMachine::dos(Registers in) {
    Registers out = in;
    out.carry = false;
    // A drive number of the 0 = default convention, to 1 = A.
    const auto drive_number = [&](std::uint8_t d) { return d == 0 ? current_drive + 1 : int{d}; };
    const auto refuse = [&](std::uint16_t code) {
        out.ax = code;
        out.carry = true;
        return out;
    };
    switch (in.ah()) {
        case 0x30:
            out.ax = Registers::word(dos_minor, dos_major);
            out.bx = 0;
            out.cx = 0;
            return out;
        case 0x19:
            out.set_al(static_cast<std::uint8_t>(current_drive));
            return out;
        case 0x0E:
            if (drives.count(in.dl() + 1) != 0) current_drive = in.dl();
            out.set_al(static_cast<std::uint8_t>(drive_letters));
            return out;
        case 0x44: {
            if (in.al() != 0x08 && in.al() != 0x09) return refuse(kInvalidFunction);
            const auto it = drives.find(drive_number(in.bl()));
            if (it == drives.end()) return refuse(kInvalidDrive);
            if (it->second.ioctl_refused) return refuse(kInvalidFunction);
            if (in.al() == 0x08)
                out.ax = it->second.fixed ? 1 : 0;
            else
                out.dx = it->second.attributes;
            return out;
        }
        case 0x36: {
            const auto it = drives.find(drive_number(in.dl()));
            if (it == drives.end()) {
                out.ax = 0xFFFF;
                return out;
            }
            out.ax = it->second.sectors_per_cluster;
            out.bx = it->second.free_clusters;
            out.cx = it->second.bytes_per_sector;
            out.dx = it->second.total_clusters;
            return out;
        }
        case 0x2B:
            if (!dos_date_ok(in.cx, in.dh(), in.dl())) {
                out.set_al(0xFF);
                return out;
            }
            dates_set.push_back(*values::Date::from_ymd(in.cx, in.dh(), in.dl()));
            out.set_al(0);
            return out;
        case 0x2D:
            if (!dos_time_ok(in.ch(), in.cl(), in.dh(), in.dl())) {
                out.set_al(0xFF);
                return out;
            }
            times_set.push_back({in.ch(), in.cl(), in.dh(), in.dl()});
            out.set_al(0);
            return out;
        case 0x47: {
            const int d = drive_number(in.dl());
            if (drives.count(d) == 0) return refuse(kInvalidDrive);
            const std::string dir = d == current_drive + 1 ? current_dir : std::string();
            memory_.set_text(in.ds, in.si, dir.substr(0, kPathBufferSize - 1));
            out.ax = 0x0100;
            return out;
        }
        default:
            return in;
    }
}

Registers FakeMachine::multiplex(Registers in) {
    if (ResidentProgram* program = resident(in.ah())) return program->call(*this, in);
    Registers out = in;
    switch (in.ax) {
        case 0xB700:
            out.set_al(append_installed ? 0xFF : 0x00);
            return out;
        case 0xB704:
            if (!append_installed) return in;
            memory_.set_text(kAppendSegment, 0, append_path);
            out.es = kAppendSegment;
            out.di = 0;
            return out;
        case 0xAD80:
            if (!keyb_installed) return in;
            for (std::uint16_t i = 0; i < 2; ++i)
                memory_.set(kKeybSegment, static_cast<std::uint16_t>(0x16 + i),
                            byte_of(keyb_code, i));
            out.set_al(0xFF);
            out.dx = kKeybSegment;
            out.di = 0;
            return out;
        case 0xAD82:
            if (!keyb_installed) return in;
            keyb_switches.push_back(in.bl());
            out.carry = false;
            return out;
        default:
            return in;
    }
}

Registers FakeMachine::video(Registers in) {
    Registers out = in;
    if (in.ax == 0x1A00) {
        if (display_code == 0) return in;
        out.set_al(0x1A);
        out.bx = display_code;
        return out;
    }
    if (in.ah() == 0x12 && in.bl() == 0x10) {
        if (!ega) return in;
        out.bx = 0x0003;  // colour, 256 K
        return out;
    }
    return in;
}

std::uint8_t FakeMachine::peek(std::uint16_t segment, std::uint16_t offset) {
    const std::uint32_t at = RealMemory::linear(segment, offset);
    const auto in_area = [&](std::uint16_t seg, std::uint16_t off, std::uint32_t size) {
        const std::uint32_t base = RealMemory::linear(seg, off);
        return at >= base && at < base + size;
    };
    const auto from = [&](std::uint16_t seg, std::uint16_t off) {
        return at - RealMemory::linear(seg, off);
    };
    if (in_area(kRomSegment, kRomDateOffset, 8))
        return byte_of(rom_date, from(kRomSegment, kRomDateOffset));
    if (in_area(kRomSegment, kModelByteOffset, 1)) return model_byte;
    if (in_area(kRomWindowSegment, 0, kRomWindowSize))
        return byte_of(rom_window, from(kRomWindowSegment, 0));
    if (in_area(kBiosDataSegment, kEquipmentOffset, 2))
        return static_cast<std::uint8_t>(equipment >>
                                         (8 * from(kBiosDataSegment, kEquipmentOffset)));
    if (in_area(kBiosDataSegment, kMemorySizeOffset, 2))
        return static_cast<std::uint8_t>(memory_kb >>
                                         (8 * from(kBiosDataSegment, kMemorySizeOffset)));
    if (in_area(kBiosDataSegment, kTickCountOffset, 4))
        return static_cast<std::uint8_t>(ticks >> (8 * from(kBiosDataSegment, kTickCountOffset)));
    return memory_.get(segment, offset);
}

void FakeMachine::poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    memory_.set(segment, offset, value);
}

void FakeMachine::out(std::uint16_t port, std::uint8_t value) {
    port_writes.emplace_back(port, value);
    speaker_.out(port, value);
}

int FakeMachine::inkey() {
    if (keys.empty()) return 0;
    const int k = keys.front();
    keys.pop_front();
    return k;
}

int FakeMachine::wait_key() {
    if (keys.empty()) throw std::logic_error("fake machine: waited for a key with none queued");
    return inkey();
}

void FakeMachine::keyboard(int key) {
    keys.push_back(key);
    keys_put.emplace_back(key, calls.size());
}

void FakeMachine::pause(std::chrono::milliseconds duration) {
    paused += duration;
    // 18.2 ticks a second; a pause moves the counter on at least one tick.
    const auto n = std::max<long long>(1, duration.count() * 182 / 10000);
    ticks += static_cast<std::uint32_t>(n);
    if (paused > std::chrono::hours(24))
        throw std::logic_error("fake machine: a wait went on for a day");
}

}  // namespace platform::pc
