#include "pc/host_machine.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "pc/host_facts.h"

namespace pc {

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
// No APPEND: the program finds its files by its own paths.
// DOS 5.0 where the kernel release says nothing readable.
constexpr int kFallbackMajor = 5, kFallbackMinor = 0;

}  // namespace

HostFacts::HostFacts(platform::Clock& clock, HostConsole console, fs::path folder, fs::path root)
    : clock_(clock),
      console_(std::move(console)),
      folder_(std::move(folder)),
      root_(std::move(root)) {}

const HostFacts::SystemFiles& HostFacts::read() {
    if (files_) return *files_;
    SystemFiles f;
    const auto version = host::kernel_version(host::kernel_release(root_));
    f.dos_major =
        static_cast<std::uint8_t>(std::min(255, version ? version->first : kFallbackMajor));
    f.dos_minor =
        static_cast<std::uint8_t>(std::min(255, version ? version->second : kFallbackMinor));
    f.keyb_code = host::keyb_code(host::keyboard_layout(root_));
    f.rom_date = host::rom_date_text(host::firmware_date(root_));
    f.rom_strings = host::firmware_strings(root_).substr(0, kRomWindowSize);
    files_ = std::move(f);
    return *files_;
}

HostFacts::~HostFacts() {
    if (speaker_device_) ::ioctl(STDOUT_FILENO, KIOCSOUND, 0);
}

fs::path HostFacts::folder() const {
    std::error_code ec;
    fs::path f = folder_.empty() ? fs::current_path(ec) : folder_;
    fs::path abs = fs::absolute(f, ec);
    return ec ? f : abs;
}

int HostFacts::default_drive() {
    return kDriveC;
}

int HostFacts::drive_count() {
    return kDriveLetters;
}

std::optional<Drive> HostFacts::drive_at(int number) {
    if (number != kDriveC + 1) return std::nullopt;
    const fs::path where = folder();
    Drive drive;
    switch (host::drive_kind(where, root_)) {
        case host::DriveKind::Removable:
            drive.kind = Drive::Kind::Removable;
            break;
        case host::DriveKind::Remote:
            drive.kind = Drive::Kind::Remote;
            break;
        default:
            // A folder on no block device (a RAM or overlay file system) is no
            // removable medium.
            drive.kind = Drive::Kind::Fixed;
            break;
    }
    struct statvfs sv {};
    if (::statvfs(where.c_str(), &sv) != 0) {
        drive.space.reset();
        return drive;
    }
    const unsigned long long unit = sv.f_frsize != 0 ? sv.f_frsize : sv.f_bsize;
    const unsigned long long total = sv.f_blocks * unit, free = sv.f_bavail * unit;
    // Clusters kept within 16 bits by making them as large as needed.
    constexpr unsigned long long kMaxClusters = 0xFFFF, kMaxSectors = 0xFFFE;
    unsigned long long sectors =
        (total + kBytesPerSector * kMaxClusters - 1) / (kBytesPerSector * kMaxClusters);
    sectors = std::clamp<unsigned long long>(sectors, 1, kMaxSectors);
    const unsigned long long cluster = sectors * kBytesPerSector;
    drive.space = DiskSpace{
        .sectors_per_cluster = static_cast<std::uint16_t>(sectors),
        .bytes_per_sector = kBytesPerSector,
        .total_clusters = static_cast<std::uint16_t>(std::min(total / cluster, kMaxClusters)),
        .free_clusters = static_cast<std::uint16_t>(std::min(free / cluster, kMaxClusters)),
    };
    return drive;
}

std::string HostFacts::folder_of(int) {
    return host::dos_path(folder());
}

void HostFacts::set_time(TimeOfDay time) {
    clock_.set_time_of_day(std::chrono::hours(time.hours) + std::chrono::minutes(time.minutes) +
                           std::chrono::seconds(time.seconds) +
                           std::chrono::milliseconds(10 * time.hundredths));
}

std::uint8_t HostFacts::model_byte() {
    return kModelByte;
}

std::uint16_t HostFacts::memory_kb() {
    return kConventionalKb;
}

Processor HostFacts::processor() {
    return kProcessor;
}

std::optional<std::string> HostFacts::append_path() {
    return std::nullopt;
}

std::uint32_t HostFacts::ticks() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(
        static_cast<double>(ns) * (static_cast<double>(kTimerHz) / 65536.0 / 1e9)));
}

void HostFacts::tone(std::uint16_t divisor) {
    // The real speaker where this is a Linux virtual console that lets us;
    // elsewhere a tone can only be the bell, rung as it starts.
    if (::ioctl(STDOUT_FILENO, KIOCSOUND, static_cast<unsigned long>(divisor)) == 0) {
        speaker_device_ = divisor != 0;
        return;
    }
    if (divisor != 0 && console_.bell)
        console_.bell(static_cast<double>(kTimerHz) / static_cast<double>(divisor));
}

MouseDriver::Device HostFacts::mouse() {
    return MouseDriver::Device{
        .present = [this] { return console_.has_mouse && console_.has_mouse(); },
        .buttons = [] { return kMouseButtons; },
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
    };
}

void HostFacts::rest(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace pc
