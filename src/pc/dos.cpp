/*
 * Turns DOS calls into plain values: a routine fills a Registers, sends it through dos() to the
 * Machine's INT 21h, and decodes what comes back in registers or, for CURDIR, in memory. STOD
 * makes no call and only parses text.
 */
#include "pc/dos.h"

#include "values/number_format.h"

namespace pc {

namespace {

Registers dos(Machine& pc, Registers in) {
    return pc.interrupt(kDos, in);
}

// The other registers stay 0: SETDATE needs that for the empty date, and CURDIR for a DL that
// means the default drive.
Registers with_ax(std::uint16_t ax) {
    Registers r;
    r.ax = ax;
    return r;
}

// Only the low byte survives, so -1 becomes 255 and 256 becomes 0.
std::uint8_t byte16(int n) {
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(n));
}

// Two digits at text[at], or nothing.
std::optional<int> two_digits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size()) return std::nullopt;
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

int DOSMAJOR(Machine& pc) {
    return dos(pc, with_ax(0x3000)).al();
}

int DOSMINOR(Machine& pc) {
    return dos(pc, with_ax(0x3000)).ah();
}

std::string DOSVERSION(Machine& pc) {
    const Registers r = dos(pc, with_ax(0x3000));
    // Adding 100 keeps the minor number's leading zero: 0 gives "100", cut to "00"; 30 gives
    // "130", cut to "30".
    return values::str(r.al(), 2, 0) + "." + values::str(100 + r.ah(), 3, 0).substr(1);
}

double DOSVALUE(Machine& pc) {
    const Registers r = dos(pc, with_ax(0x3000));
    return r.al() + r.ah() / 100.0;
}

int LASTDISK(Machine& pc) {
    const int current = dos(pc, with_ax(0x1900)).al();
    // Selecting the drive that is already current changes nothing but returns the count of drive
    // letters: 5 gives 4, drive E.
    Registers select = with_ax(0x0E00);
    select.dx = byte16(current);
    return dos(pc, select).al() - 1;
}

int CURDRIVE(Machine& pc) {
    return dos(pc, with_ax(0x1900)).al();
}

void SETDRIVE(Machine& pc, int drive) {
    Registers r = with_ax(0x0E00);
    r.dx = byte16(drive);
    dos(pc, r);
}

bool DISKFIXED(Machine& pc, int drive) {
    Registers r = with_ax(0x4408);
    r.bx = byte16(drive);
    const Registers out = dos(pc, r);
    // With carry set, AX is an error code and 0x0F means an invalid drive; without it, 1 means
    // fixed.
    if (out.carry) return out.ax != 0x0F;
    return out.ax == 1;
}

bool DISKNOOPEN(Machine& pc, int drive) {
    Registers r = with_ax(0x4409);
    r.bx = byte16(drive);
    return (dos(pc, r).dx & 0x0800) == 0;
}

unsigned long DISKTOTAL(Machine& pc, int drive) {
    Registers r = with_ax(0x3600);
    r.dx = byte16(drive);
    const Registers out = dos(pc, r);
    const std::uint16_t sectors = out.ax == 0xFFFF ? 0 : out.ax;
    // The cast drops all above 16 bits: 8 sectors of 512 bytes give 4096, but 128 of 512 give
    // 65536, kept as 0.
    const auto cluster_bytes = static_cast<std::uint16_t>(sectors * out.cx);
    return static_cast<unsigned long>(std::uint32_t{cluster_bytes} * out.dx);
}

values::Date STOD(std::string_view text) {
    // The three widths add up to 8, so this check also keeps text[pos] in bounds.
    if (text.size() != 8) return {};
    int parts[3] = {0, 0, 0};
    const std::size_t widths[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        for (std::size_t n = 0; n < widths[k]; ++n, ++pos) {
            const char c = text[pos];
            if (c < '0' || c > '9') return {};
            parts[k] = parts[k] * 10 + (c - '0');
        }
    }
    const auto date = values::Date::from_ymd(parts[0], static_cast<unsigned>(parts[1]),
                                             static_cast<unsigned>(parts[2]));
    return date ? *date : values::Date{};
}

bool SETDATE(Machine& pc, const values::Date& date) {
    Registers r = with_ax(0x2B00);
    // The empty date goes as year, month and day 0, which DOS refuses.
    if (!date.empty()) {
        r.cx = static_cast<std::uint16_t>(date.year());
        r.dx = Registers::word(static_cast<std::uint8_t>(date.month()),
                               static_cast<std::uint8_t>(date.day()));
    }
    return dos(pc, r).al() == 0;
}

bool SETTIME(Machine& pc, std::string_view text) {
    const auto hours = two_digits(text, 0), minutes = two_digits(text, 3),
               seconds = two_digits(text, 6);
    // Only digits are checked here; "25:00:00" gets through and is left for the service to refuse.
    if (!hours || !minutes || !seconds) return false;
    Registers r = with_ax(0x2D00);
    r.cx = Registers::word(static_cast<std::uint8_t>(*hours), static_cast<std::uint8_t>(*minutes));
    r.dx = Registers::word(static_cast<std::uint8_t>(*seconds), 0);
    return dos(pc, r).al() == 0;
}

std::string CURDIR(Machine& pc) {
    Registers r = with_ax(0x4700);
    r.ds = kProgramDataSegment;
    r.si = 0;
    // Clears the buffer first, so that a call which writes nothing reads back as empty.
    pc.poke(r.ds, r.si, 0);
    if (dos(pc, r).carry) return {};
    return pc.peek_text(r.ds, r.si, kPathBufferSize);
}

}  // namespace pc
