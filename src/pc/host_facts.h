#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// How facts of a Linux machine read as the emulated PC's. Files are looked for
// under `root` ("/" on a real run).
namespace pc::host {

// "6.1.0-18-amd64" -> {6, 1}; nothing for a text with no "major.minor".
std::optional<std::pair<int, int>> kernel_version(std::string_view release);
// The kernel release of /proc/sys/kernel/osrelease, else of uname().
std::string kernel_release(const std::filesystem::path& root);

// The firmware's "MM/DD/YYYY" as the ROM's "MM/DD/YY"; eight blanks for a text
// of another form.
std::string rom_date_text(std::string_view firmware_date);
// The firmware's date (/sys/class/dmi/id/bios_date), "" when unreadable.
std::string firmware_date(const std::filesystem::path& root);
// The firmware's and the machine's vendor and name strings, each closed by a
// zero byte, as a ROM carries its copyright texts.
std::string firmware_strings(const std::filesystem::path& root);

// The system's keyboard layout, as XKB or the console names it ("de",
// "de-latin1", "gb"): the first of XKBLAYOUT in /etc/default/keyboard, else
// KEYMAP in /etc/vconsole.conf; "" for none.
std::string keyboard_layout(const std::filesystem::path& root);
// The layout's two-letter KEYB code ("de" -> "GR", "gb" -> "UK"), "" for the US
// layout and for none.
std::string keyb_code(std::string_view layout);

// The folder's path as DOS shows a current directory: from the root, without a
// leading separator, separated by backslashes; "" at the root.
std::string dos_path(const std::filesystem::path& folder);

// What the block device under `folder` is, by /sys/dev/block/<major>:<minor>:
enum class DriveKind { Fixed, Removable, Remote, NoDevice };
DriveKind drive_kind(const std::filesystem::path& folder, const std::filesystem::path& root);

}  // namespace pc::host
