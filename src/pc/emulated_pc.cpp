/*
 * Plays the PC's DOS, BIOS, ports and memory from a Facts object. interrupt() picks a handler by
 * vector; the handlers here work on a copy of the registers and return it, and a call they do not
 * know comes back as it was sent. peek() builds the ROM and BIOS bytes from the facts and takes
 * the rest from memory_, where poke() and the services that return text write. Flags and speaker
 * ports keep their state between calls.
 */
#include "pc/emulated_pc.h"

#include "pc/dos_calendar.h"

namespace pc {

namespace {

constexpr std::uint16_t kInvalidFunction = 0x01, kInvalidDrive = 0x0F;
// Where the KEYB data block holds the layout's two letters.
constexpr std::uint16_t kKeybCodeOffset = 0x16;

std::uint8_t byte_of(const std::string& text, std::size_t i) {
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

}  // namespace

EmulatedPc::EmulatedPc(Facts& facts) : facts_(facts), driver_(facts.mouse()) {}

Registers EmulatedPc::interrupt(std::uint8_t vector, Registers in) {
    switch (vector) {
        case kDos:
            return dos(in);
        case kMultiplex:
            return multiplex(in);
        case kVideoBios:
            return video(in);
        case kMouseDriver:
            return driver_.call(in);
        default:
            return in;
    }
}

Registers EmulatedPc::dos(Registers in) {
    Registers out = in;
    out.carry = false;
    // A drive number of the 0 = default convention, to 1 = A.
    const auto drive_number = [&](std::uint8_t d) {
        // The facts give the default drive from A = 0, while drive_at() counts from A = 1: with C
        // current, 0 becomes 3.
        return d == 0 ? facts_.default_drive() + 1 : int{d};
    };
    const auto refuse = [&](std::uint16_t code) {
        out.ax = code;
        out.carry = true;
        return out;
    };
    switch (in.ah()) {
        case 0x30:
            out.ax = Registers::word(facts_.dos_minor(), facts_.dos_major());
            out.bx = 0;
            out.cx = 0;
            return out;
        case 0x19:
            out.set_al(static_cast<std::uint8_t>(facts_.default_drive()));
            return out;
        case 0x0E:
            // AL gets the count whether or not the facts took the drive; LASTDISK relies on it.
            facts_.choose_drive(in.dl());
            out.set_al(static_cast<std::uint8_t>(facts_.drive_count()));
            return out;
        case 0x44: {
            if (in.al() != 0x08 && in.al() != 0x09) return refuse(kInvalidFunction);
            const auto drive = facts_.drive_at(drive_number(in.bl()));
            if (!drive) return refuse(kInvalidDrive);
            const bool remote = drive->kind == Drive::Kind::Remote;
            const bool removable = drive->kind == Drive::Kind::Removable;
            if (in.al() == 0x08) {
                // A network drive does not answer whether its medium is removable.
                if (remote) return refuse(kInvalidFunction);
                out.ax = removable ? 0 : 1;
            } else {
                // Unlike function 08h, this one answers for a network drive, with 0x1000.
                // DISKNOOPEN tests the 0x0800 bit.
                out.dx =
                    static_cast<std::uint16_t>((remote ? 0x1000 : 0) | (removable ? 0x0800 : 0));
            }
            return out;
        }
        case 0x36: {
            const auto drive = facts_.drive_at(drive_number(in.dl()));
            // A drive of unknown space is answered as an invalid one is, so DISKTOTAL gives 0 for
            // both.
            if (!drive || !drive->space) {
                out.ax = 0xFFFF;
                return out;
            }
            out.ax = drive->space->sectors_per_cluster;
            out.bx = drive->space->free_clusters;
            out.cx = drive->space->bytes_per_sector;
            out.dx = drive->space->total_clusters;
            return out;
        }
        case 0x2B:
            // The date must pass this check before from_ymd's result is dereferenced below.
            if (!dos_date_ok(in.cx, in.dh(), in.dl())) {
                out.set_al(0xFF);
                return out;
            }
            facts_.set_date(*values::Date::from_ymd(in.cx, in.dh(), in.dl()));
            out.set_al(0);
            return out;
        case 0x2D:
            if (!dos_time_ok(in.ch(), in.cl(), in.dh(), in.dl())) {
                out.set_al(0xFF);
                return out;
            }
            facts_.set_time({in.ch(), in.cl(), in.dh(), in.dl()});
            out.set_al(0);
            return out;
        case 0x47: {
            const int d = drive_number(in.dl());
            if (!facts_.drive_at(d)) return refuse(kInvalidDrive);
            const std::string path = facts_.folder_of(d);
            // One character less than the buffer CURDIR reads, to leave room for a closing zero.
            memory_.set_text(in.ds, in.si, std::string_view(path).substr(0, kPathBufferSize - 1));
            out.ax = 0x0100;
            return out;
        }
        default:
            // Returns in, not out, so the caller's carry flag is left as it was.
            return in;
    }
}

Registers EmulatedPc::multiplex(Registers in) {
    // A resident program found under AH goes first, even for the APPEND and KEYB numbers below.
    if (ResidentProgram* program = resident(in.ah())) return program->call(*this, in);
    Registers out = in;
    switch (in.ax) {
        case 0xB700:
            // An installed APPEND with an empty path still answers 0xFF, since the test is for a
            // value, not for text.
            out.set_al(facts_.append_path() ? 0xFF : 0x00);
            return out;
        case 0xB704: {
            const auto path = facts_.append_path();
            if (!path) return in;
            memory_.set_text(kAppendSegment, 0, *path);
            out.es = kAppendSegment;
            out.di = 0;
            return out;
        }
        case 0xAD80: {
            const std::string code = facts_.keyb_layout();
            if (code.empty()) return in;
            for (std::uint16_t i = 0; i < 2; ++i)
                memory_.set(kKeybSegment, static_cast<std::uint16_t>(kKeybCodeOffset + i),
                            byte_of(code, i));
            out.set_al(0xFF);
            // DX and DI give the start of the block; the letters stand 0x16 bytes further on.
            out.dx = kKeybSegment;
            out.di = 0;
            return out;
        }
        case 0xAD82:
            if (facts_.keyb_layout().empty()) return in;
            facts_.keyb_switch(in.bl() == 0x00);
            out.carry = false;
            return out;
        default:
            return in;
    }
}

Registers EmulatedPc::video(Registers in) {
    Registers out = in;
    if (in.ax == 0x1A00) {
        const std::uint8_t code = facts_.display_code();
        // AL then stays 0 instead of 0x1A, which tells the caller that the call is not there.
        if (code == 0) return in;
        out.set_al(0x1A);
        out.bx = code;
        return out;
    }
    if (in.ah() == 0x12 && in.bl() == 0x10) {
        // BL comes back as 0x10, the sign that no EGA answered.
        if (!facts_.ega()) return in;
        out.bx = 0x0003;  // colour, 256 K
        return out;
    }
    return in;
}

// Compares linear addresses, so different pairs for one byte agree: F000:FFF5 and FFFF:0005 are
// both 0xFFFF5. The first area that matches answers, and what poke() stored there is not seen.
std::uint8_t EmulatedPc::peek(std::uint16_t segment, std::uint16_t offset) {
    const std::uint32_t at = RealMemory::linear(segment, offset);
    const auto in_area = [&](std::uint16_t seg, std::uint16_t off, std::uint32_t size) {
        const std::uint32_t base = RealMemory::linear(seg, off);
        return at >= base && at < base + size;
    };
    const auto from = [&](std::uint16_t seg, std::uint16_t off) {
        return at - RealMemory::linear(seg, off);
    };
    const auto byte_of_word = [](std::uint32_t value, std::uint32_t i) {
        // Low byte first: 640 is 0x0280, so byte 0 is 0x80 and byte 1 is 0x02.
        return static_cast<std::uint8_t>(value >> (8 * i));
    };
    if (in_area(kRomSegment, kRomDateOffset, 8))
        return byte_of(facts_.rom_date(), from(kRomSegment, kRomDateOffset));
    if (in_area(kRomSegment, kModelByteOffset, 1)) return facts_.model_byte();
    // This window runs from 0xFE000 to 0xFFFFF and takes in the ROM date at 0xFFFF5, so the date
    // must be tested before it.
    if (in_area(kRomWindowSegment, 0, kRomWindowSize))
        return byte_of(facts_.rom_strings(), from(kRomWindowSegment, 0));
    if (in_area(kBiosDataSegment, kEquipmentOffset, 2))
        return byte_of_word(facts_.equipment(), from(kBiosDataSegment, kEquipmentOffset));
    if (in_area(kBiosDataSegment, kMemorySizeOffset, 2))
        return byte_of_word(facts_.memory_kb(), from(kBiosDataSegment, kMemorySizeOffset));
    if (in_area(kBiosDataSegment, kTickCountOffset, 4))
        return byte_of_word(facts_.ticks(), from(kBiosDataSegment, kTickCountOffset));
    return memory_.get(segment, offset);
}

// Two separate byte reads could straddle a tick: 0xFF from 0x00FF, then 0x01 from 0x0100, would
// make 0x01FF.
std::uint16_t EmulatedPc::peek_word(std::uint16_t segment, std::uint16_t offset) {
    // The counter's low word at once, as the BIOS's own read does.
    if (RealMemory::linear(segment, offset) ==
        RealMemory::linear(kBiosDataSegment, kTickCountOffset))
        return static_cast<std::uint16_t>(facts_.ticks());
    return Machine::peek_word(segment, offset);
}

void EmulatedPc::poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    memory_.set(segment, offset, value);
}

std::uint16_t EmulatedPc::read_flags() {
    // The bits that read back as written depend on the processor, which CPUTYPE's test relies on.
    return flags_read_back(facts_.processor(), flags_);
}

void EmulatedPc::out(std::uint16_t port, std::uint8_t value) {
    if (!speaker_.out(port, value)) return;
    facts_.tone(speaker_.sounding() ? speaker_.divisor() : 0);
}

}  // namespace pc
