#include "pc/host_machine.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "pc/dos_calendar.h"
#include "pc/host_facts.h"
#include "pc/processor.h"

namespace platform::pc {

namespace {

namespace fs = std::filesystem;

// What the host has no fact for: fixed answers, all here.
constexpr std::uint16_t kConventionalKb = 640;
constexpr int kDriveLetters = 5;           // A to E, as DOS's LASTDRIVE gives by default
constexpr int kDriveC = 2;                 // the one drive there is (0 = A): the current folder's
constexpr std::uint8_t kModelByte = 0xFC;  // an AT-class machine
constexpr Processor kProcessor = Processor::k80386;  // every later processor reads as one
constexpr int kMouseButtons = 3;                     // a terminal reports left, middle and right
constexpr std::uint16_t kBytesPerSector = 512;
constexpr bool kAppendInstalled = false;
// DOS 5.0 where the kernel release says nothing readable.
constexpr int kFallbackMajor = 5, kFallbackMinor = 0;
// Where the emulated KEYB keeps its data block.
constexpr std::uint16_t kKeybSegment = 0x6100;

constexpr std::uint16_t kInvalidFunction = 0x01, kInvalidDrive = 0x0F;

// Sectors per cluster, bytes per sector and the clusters of `total` bytes (and of
// `free`), clusters kept within 16 bits by making them as large as needed.
struct Geometry {
    std::uint16_t sectors = 0, bytes = kBytesPerSector, total = 0, free = 0;
};

Geometry geometry(unsigned long long total, unsigned long long free) {
    constexpr unsigned long long kMaxClusters = 0xFFFF, kMaxSectors = 0xFFFE;
    unsigned long long sectors =
        (total + kBytesPerSector * kMaxClusters - 1) / (kBytesPerSector * kMaxClusters);
    sectors = std::clamp<unsigned long long>(sectors, 1, kMaxSectors);
    const unsigned long long cluster = sectors * kBytesPerSector;
    Geometry g;
    g.sectors = static_cast<std::uint16_t>(sectors);
    g.total = static_cast<std::uint16_t>(std::min(total / cluster, kMaxClusters));
    g.free = static_cast<std::uint16_t>(std::min(free / cluster, kMaxClusters));
    return g;
}

}  // namespace

HostMachine::HostMachine(Clock& clock, HostConsole console, fs::path folder, fs::path root)
    : clock_(clock),
      console_(std::move(console)),
      folder_(std::move(folder)),
      root_(std::move(root)),
      driver_(MouseDriver::Device{
          .present = [this] { return console_.has_mouse && console_.has_mouse(); },
          .buttons = kMouseButtons,
          .read =
              [this] {
                  // Reporting starts when the program first asks where the mouse
                  // is, not at the reset: a presence test leaves the terminal's
                  // own use of the mouse (selecting text) alone.
                  if (!reporting_asked_ && console_.mouse_reporting) {
                      console_.mouse_reporting(true);
                      reporting_asked_ = true;
                  }
                  return console_.mouse ? console_.mouse() : PointerReport{};
              },
          .events = [this] { return console_.mouse ? console_.mouse().events : 0; },
      }) {
    const auto version = host::kernel_version(host::kernel_release(root_));
    dos_major_ = std::min(255, version ? version->first : kFallbackMajor);
    dos_minor_ = std::min(255, version ? version->second : kFallbackMinor);
    keyb_code_ = host::keyb_code(host::keyboard_layout(root_));

    memory_.set_word(kBiosDataSegment, kMemorySizeOffset, kConventionalKb);
    memory_.set_text(kRomSegment, kRomDateOffset, host::rom_date_text(host::firmware_date(root_)),
                     false);
    memory_.set(kRomSegment, kModelByteOffset, kModelByte);
    const std::string strings = host::firmware_strings(root_);
    memory_.set_text(kRomWindowSegment, 0, std::string_view(strings).substr(0, kRomWindowSize),
                     false);
    for (std::uint16_t i = 0; i < 2 && i < keyb_code_.size(); ++i)
        memory_.set(kKeybSegment, static_cast<std::uint16_t>(0x16 + i),
                    static_cast<std::uint8_t>(keyb_code_[i]));
}

HostMachine::~HostMachine() {
    if (speaker_device_) ::ioctl(STDOUT_FILENO, KIOCSOUND, 0);
}

fs::path HostMachine::folder() const {
    std::error_code ec;
    fs::path f = folder_.empty() ? fs::current_path(ec) : folder_;
    fs::path abs = fs::absolute(f, ec);
    return ec ? f : abs;
}

Registers HostMachine::interrupt(std::uint8_t vector, Registers in) {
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

Registers HostMachine::dos(Registers in) {
    Registers out = in;
    out.carry = false;
    const auto drive_c = [](std::uint8_t d) { return d == 0 || d == kDriveC + 1; };
    const auto refuse = [&](std::uint16_t code) {
        out.ax = code;
        out.carry = true;
        return out;
    };
    switch (in.ah()) {
        case 0x30:
            out.ax = Registers::word(static_cast<std::uint8_t>(dos_minor_),
                                     static_cast<std::uint8_t>(dos_major_));
            out.bx = 0;
            out.cx = 0;
            return out;
        case 0x19:
            out.set_al(kDriveC);
            return out;
        case 0x0E:
            // Drive C is the only one to select; it stays current.
            out.set_al(kDriveLetters);
            return out;
        case 0x44: {
            if (in.al() != 0x08 && in.al() != 0x09) return refuse(kInvalidFunction);
            if (!drive_c(in.bl())) return refuse(kInvalidDrive);
            const host::DriveKind kind = host::drive_kind(folder(), root_);
            if (in.al() == 0x08) {
                // A network drive does not answer, as under DOS; a folder on no
                // block device (a RAM or overlay file system) is no removable medium.
                if (kind == host::DriveKind::Remote) return refuse(kInvalidFunction);
                out.ax = kind == host::DriveKind::Removable ? 0 : 1;
            } else {
                out.dx =
                    static_cast<std::uint16_t>((kind == host::DriveKind::Remote ? 0x1000 : 0) |
                                               (kind == host::DriveKind::Removable ? 0x0800 : 0));
            }
            return out;
        }
        case 0x36: {
            struct statvfs sv {};
            if (!drive_c(in.dl()) || ::statvfs(folder().c_str(), &sv) != 0) {
                out.ax = 0xFFFF;
                return out;
            }
            const unsigned long long unit = sv.f_frsize != 0 ? sv.f_frsize : sv.f_bsize;
            const Geometry g = geometry(sv.f_blocks * unit, sv.f_bavail * unit);
            out.ax = g.sectors;
            out.bx = g.free;
            out.cx = g.bytes;
            out.dx = g.total;
            return out;
        }
        case 0x2B:
            if (!dos_date_ok(in.cx, in.dh(), in.dl())) {
                out.set_al(0xFF);
                return out;
            }
            clock_.set_date(*values::Date::from_ymd(in.cx, in.dh(), in.dl()));
            out.set_al(0);
            return out;
        case 0x2D:
            if (!dos_time_ok(in.ch(), in.cl(), in.dh(), in.dl())) {
                out.set_al(0xFF);
                return out;
            }
            clock_.set_time_of_day(std::chrono::hours(in.ch()) + std::chrono::minutes(in.cl()) +
                                   std::chrono::seconds(in.dh()) +
                                   std::chrono::milliseconds(10 * in.dl()));
            out.set_al(0);
            return out;
        case 0x47: {
            if (!drive_c(in.dl())) return refuse(kInvalidDrive);
            const std::string path = host::dos_path(folder());
            memory_.set_text(in.ds, in.si, std::string_view(path).substr(0, kPathBufferSize - 1));
            out.ax = 0x0100;
            return out;
        }
        default:
            return in;
    }
}

Registers HostMachine::multiplex(Registers in) {
    if (ResidentProgram* program = resident(in.ah())) return program->call(*this, in);
    Registers out = in;
    switch (in.ax) {
        case 0xB700:
            out.set_al(kAppendInstalled ? 0xFF : 0x00);
            return out;
        case 0xAD80:
            if (keyb_code_.empty()) return in;
            out.set_al(0xFF);
            out.dx = kKeybSegment;
            out.di = 0;
            return out;
        case 0xAD82:
            // Keys reach the program as characters the host's layout already made,
            // so the choice is kept and changes nothing else.
            if (keyb_code_.empty()) return in;
            keyb_us_ = in.bl() == 0x00;
            out.carry = false;
            return out;
        default:
            return in;
    }
}

Registers HostMachine::video(Registers in) {
    Registers out = in;
    if (in.ax == 0x1A00) {
        // A colour terminal is a VGA with a colour display; a monochrome one the
        // monochrome adapter.
        out.set_al(0x1A);
        out.bx = colour() ? 0x0008 : 0x0001;
        return out;
    }
    if (in.ah() == 0x12 && in.bl() == 0x10) {
        if (!colour()) return in;
        out.bx = 0x0003;
        return out;
    }
    return in;
}

std::uint32_t HostMachine::ticks() const {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(
        static_cast<double>(ns) * (static_cast<double>(kTimerHz) / 65536.0 / 1e9)));
}

std::uint8_t HostMachine::peek(std::uint16_t segment, std::uint16_t offset) {
    const std::uint32_t at = RealMemory::linear(segment, offset);
    const std::uint32_t tick_base = RealMemory::linear(kBiosDataSegment, kTickCountOffset);
    if (at >= tick_base && at < tick_base + 4)
        return static_cast<std::uint8_t>(ticks() >> (8 * (at - tick_base)));
    const std::uint32_t equipment = RealMemory::linear(kBiosDataSegment, kEquipmentOffset);
    if (at == equipment) return colour() ? 0x20 : 0x30;  // 80 × 25 colour, or monochrome
    if (at == equipment + 1) return 0;
    return memory_.get(segment, offset);
}

std::uint16_t HostMachine::peek_word(std::uint16_t segment, std::uint16_t offset) {
    if (RealMemory::linear(segment, offset) ==
        RealMemory::linear(kBiosDataSegment, kTickCountOffset))
        return static_cast<std::uint16_t>(ticks());
    return Machine::peek_word(segment, offset);
}

void HostMachine::poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    memory_.set(segment, offset, value);
}

std::uint16_t HostMachine::read_flags() {
    return flags_read_back(kProcessor, flags_);
}

void HostMachine::out(std::uint16_t port, std::uint8_t value) {
    if (!speaker_.out(port, value)) return;
    const unsigned long divisor = speaker_.sounding() ? speaker_.divisor() : 0;
    // The real speaker where this is a Linux virtual console that lets us;
    // elsewhere a tone can only be the bell, rung as it starts.
    if (::ioctl(STDOUT_FILENO, KIOCSOUND, divisor) == 0) {
        speaker_device_ = divisor != 0;
        return;
    }
    if (divisor != 0 && console_.bell)
        console_.bell(static_cast<double>(kTimerHz) / static_cast<double>(divisor));
}

int HostMachine::inkey() {
    return console_.inkey ? console_.inkey() : 0;
}

int HostMachine::wait_key() {
    return console_.wait_key ? console_.wait_key() : 0;
}

void HostMachine::keyboard(int key) {
    if (console_.keyboard) console_.keyboard(key);
}

void HostMachine::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace platform::pc
