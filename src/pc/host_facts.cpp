#include "pc/host_facts.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>

namespace pc::host {

namespace {

namespace fs = std::filesystem;

// The first line of a file, without its line end; "" when unreadable.
std::string first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The value of NAME=value in a shell-style settings file, quotes taken off.
std::string setting(const fs::path& file, std::string_view name) {
    // The first matching line wins. The name must start the line, apart from blanks, and be
    // followed directly by "=", so commented-out settings and longer names are passed over.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, name.size(), name) != 0) continue;
        at += name.size();
        if (at >= line.size() || line[at] != '=') continue;
        std::string value = line.substr(at + 1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
            value.pop_back();
        // Quotes come off only as a matching pair, and the length test keeps a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return "";
}

bool digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// File systems whose files live on another machine.
bool remote_fs(long type) {
    constexpr std::array<unsigned long, 8> kRemote = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x01021997,  // 9P
        0x5346414F,  // AFS
        0x65735546,  // FUSE (sshfs and its kin)
        0x73757245,  // Coda
    };
    // The type can arrive sign-extended in a 64-bit long, CIFS as FFFFFFFFFF534D42h; keeping 32
    // bits lets it match the table.
    const auto t = static_cast<unsigned long>(type) & 0xFFFFFFFFul;
    return std::find(kRemote.begin(), kRemote.end(), t) != kRemote.end();
}

}  // namespace

// Takes the digits on both sides of the first dot: "6.8.0-45-generic" gives 6 and 8. Without a
// dot, or with no digits after it, there is no version.
std::optional<std::pair<int, int>> kernel_version(std::string_view release) {
    const std::size_t dot = release.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::size_t end = dot + 1;
    while (end < release.size() && release[end] >= '0' && release[end] <= '9') ++end;
    const std::string_view major = release.substr(0, dot),
                           minor = release.substr(dot + 1, end - dot - 1);
    // At most three digits each, so that std::stoi below cannot overflow.
    if (!digits(major) || !digits(minor) || major.size() > 3 || minor.size() > 3)
        return std::nullopt;
    return std::pair{std::stoi(std::string(major)), std::stoi(std::string(minor))};
}

std::string kernel_release(const fs::path& root) {
    std::string release = first_line(root / "proc/sys/kernel/osrelease");
    // uname describes the running kernel, so it is asked only for the real root; another root with
    // no such file gives "".
    if (!release.empty() || root != fs::path("/")) return release;
    struct utsname u {};
    if (::uname(&u) == 0) release = u.release;
    return release;
}

// Drops the century: "01/10/1992" becomes "01/10/92". Any other form gives eight spaces, so the
// result is 8 characters long either way. The length is tested first because the later tests index
// into the text.
std::string rom_date_text(std::string_view d) {
    const bool ok = d.size() == 10 && digits(d.substr(0, 2)) && d[2] == '/' &&
                    digits(d.substr(3, 2)) && d[5] == '/' && digits(d.substr(6, 4));
    if (!ok) return std::string(8, ' ');
    return std::string(d.substr(0, 6)) + std::string(d.substr(8, 2));
}

std::string firmware_date(const fs::path& root) {
    return first_line(root / "sys/class/dmi/id/bios_date");
}

std::string firmware_strings(const fs::path& root) {
    std::string out;
    for (const char* name : {"bios_vendor", "bios_version", "sys_vendor", "product_name",
                             "board_vendor", "board_name"}) {
        const std::string text = first_line(root / "sys/class/dmi/id" / name);
        if (text.empty()) continue;
        out += text;
        // Each text ends in a zero byte, so neighbours do not run together; empty ones are skipped
        // and leave no stray zero.
        out += '\0';
    }
    return out;
}

std::string keyboard_layout(const fs::path& root) {
    std::string layout = setting(root / "etc/default/keyboard", "XKBLAYOUT");
    // The console's setting is read only when the first file gives no layout. From a list such as
    // "us,de" the first entry is kept.
    if (layout.empty()) layout = setting(root / "etc/vconsole.conf", "KEYMAP");
    return layout.substr(0, layout.find(','));
}

// Gives KEYB's two letters, or "" for the US layout and for names that yield no code. "de-latin1"
// is cut to "de" and found in the table as "GR"; "fr" is not in the table and becomes "FR".
std::string keyb_code(std::string_view layout) {
    // The name up to a variant ("de-latin1", "de(nodeadkeys)").
    std::string name;
    for (char c : layout) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name.empty() || name == "us") return "";
    // Where KEYB's two letters are not the layout's own.
    static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
        {"de", "GR"}, {"gb", "UK"}, {"uk", "UK"}, {"es", "SP"}, {"latam", "LA"}, {"pt", "PO"},
        {"ch", "SG"}, {"sg", "SG"}, {"sf", "SF"}, {"se", "SV"}, {"sv", "SV"},    {"fi", "SU"},
        {"ca", "CF"}, {"cf", "CF"}, {"sk", "SL"}, {"gr", "GK"}, {"jp", "JP"},
    };
    for (const auto& [xkb, keyb] : kCodes)
        if (name == xkb) return std::string(keyb);
    std::string code = name.substr(0, 2);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A one-letter name cannot make a KEYB code.
    return code.size() == 2 ? code : "";
}

std::string dos_path(const fs::path& folder) {
    std::string out;
    for (const auto& part : folder.lexically_normal().relative_path()) {
        const std::string s = part.string();
        if (s.empty()) continue;
        if (!out.empty()) out += '\\';
        out += s;
    }
    return out;
}

// The file system type is checked first, since a network mount has no local disk to look up.
// Otherwise the folder's device number leads to its entry in sysfs, which tells whether the medium
// is removable.
DriveKind drive_kind(const fs::path& folder, const fs::path& root) {
    struct statfs sf {};
    if (::statfs(folder.c_str(), &sf) == 0 && remote_fs(static_cast<long>(sf.f_type)))
        return DriveKind::Remote;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return DriveKind::NoDevice;
    const fs::path dev =
        root / "sys/dev/block" /
        (std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev)));
    std::error_code ec;
    // Folders not backed by a block device, as on tmpfs, have no entry here.
    if (!fs::exists(dev, ec)) return DriveKind::NoDevice;
    // A partition's medium is its disk's, one folder up.
    fs::path disk = fs::canonical(dev, ec);
    if (ec) disk = dev;
    if (fs::exists(disk / "partition", ec)) disk = disk.parent_path();
    const std::string removable = first_line(disk / "removable");
    // A missing or unreadable flag counts as a fixed disk.
    return removable == "1" ? DriveKind::Removable : DriveKind::Fixed;
}

}  // namespace pc::host
