/*
 * Runs the same DOS, BIOS and mouse helpers on a HostMachine, which answers from the Linux system
 * around it. The HostFacts tests compare with the real system or check the plain text conversions;
 * the MadeUpRoot tests pass a temporary root, so that the answers from /proc, /sys and /etc are
 * known beforehand. A machine keeps what it has read from those files, so a test writes them
 * before the first question and makes a new machine when they change. The clock and the console
 * callbacks are passed in, which lets a test see what the machine does to them.
 */
#include "pc/host_machine.h"

#include <gtest/gtest.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/host_facts.h"
#include "pc/mouse.h"
#include "pc/multiplex.h"
#include "support/dates.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pc::HostConsole;
using pc::HostMachine;
using platform::Clock;
using testing_support::TempDir;
using testing_support::ymd;
using values::Date;

// Makes the parent folders first, since a fresh temporary root has no proc, sys or etc in it.
void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    testing_support::write_file(file, text);
}

// A /proc, /sys and /etc of a machine the test makes up.
struct MadeUpRoot : ::testing::Test {
    // The root stands in for / when system files are looked up, while the folder below is the one
    // the machine takes as current. Googletest builds the fixture anew for each test, so no test
    // sees another's files.
    TempDir root{"pelverin-root"};
    TempDir folder{"pelverin-cwd"};
    Clock clock = Clock::fixed(ymd(2026, 12, 22));
};

// Uses no made-up root: the expected values are read from the running system by uname and statvfs,
// then compared with what the emulated calls say.
TEST(HostFacts, DosAnswersWhatThisMachineSays) {
    Clock clock;
    TempDir folder;
    HostMachine pc(clock, {}, folder.path());

    struct utsname u {};
    ASSERT_EQ(::uname(&u), 0);
    const auto version = pc::host::kernel_version(u.release);
    ASSERT_TRUE(version) << u.release;
    EXPECT_EQ(pc::DOSMAJOR(pc), version->first);
    EXPECT_EQ(pc::DOSMINOR(pc), version->second);

    EXPECT_EQ(pc::CURDIR(pc), pc::host::dos_path(folder.path()));
    EXPECT_EQ(pc::CURDIR(pc).find('/'), std::string::npos);
    EXPECT_NE(pc::CURDIR(pc).find(folder.path().filename().string()), std::string::npos);
    // Drive numbers count from 0 = A: the current folder is on C, and the last letter is E. A
    // letter need not have a drive behind it, as A shows at the end of this test.
    EXPECT_EQ(pc::CURDRIVE(pc), 2);
    EXPECT_EQ(pc::LASTDISK(pc), 4);
    EXPECT_EQ(pc::CPUNAME(pc), "80386");
    EXPECT_EQ(pc.peek_word(0x40, 0x13), 640);
    EXPECT_FALSE(pc::APPENDTHER(pc));

    // The free space of the folder's file system, to within a cluster and what
    // others may have written meanwhile.
    struct statvfs sv {};
    ASSERT_EQ(::statvfs(folder.path().c_str(), &sv), 0);
    pc::Registers in;
    in.ax = 0x3600;
    const auto r = pc.interrupt(pc::kDos, in);
    // Service 36h gives sectors per cluster in AX, bytes per sector in CX, free clusters in BX and
    // total clusters in DX. Cluster counts have 16 bits, so big disks need big clusters: 1 TB in
    // at most 65535 clusters takes about 15 MB each. This is why the totals are compared to within
    // one cluster. Doubles keep the products from overflowing.
    const double cluster = double(r.ax) * r.cx;
    const double total = cluster * r.dx, free = cluster * r.bx;
    const double real_total = static_cast<double>(sv.f_blocks) * static_cast<double>(sv.f_frsize);
    // f_bavail counts the blocks open to ordinary users, without those reserved for root.
    const double real_free = static_cast<double>(sv.f_bavail) * static_cast<double>(sv.f_frsize);
    EXPECT_NEAR(total, real_total, cluster);
    EXPECT_NEAR(free, real_free, cluster + 64.0 * 1024 * 1024);
    EXPECT_EQ(pc.interrupt(pc::kDos, {.ax = 0x3600, .dx = 1}).ax, 0xFFFF);  // A
}

TEST(HostFacts, TheRootFolderIsTheEmptyPathAndFoldersUseBackslashes) {
    EXPECT_EQ(pc::host::dos_path("/"), "");
    EXPECT_EQ(pc::host::dos_path("/home/ann/loans"), "home\\ann\\loans");
    // The path is normalised before its separators change: "." goes, "x/.." cancels out and the
    // trailing slash is dropped.
    EXPECT_EQ(pc::host::dos_path("/tmp/./x/../y/"), "tmp\\y");
}

TEST(HostFacts, KernelReleasesAndFirmwareDates) {
    using pc::host::kernel_version;
    using pc::host::rom_date_text;
    EXPECT_EQ(kernel_version("6.1.0-18-amd64"), (std::pair{6, 1}));
    EXPECT_EQ(kernel_version("5.15.0"), (std::pair{5, 15}));
    // Only the first two numbers are needed; whatever follows the second is ignored, and a release
    // without both gives no value.
    EXPECT_EQ(kernel_version("4.19-rt"), (std::pair{4, 19}));
    EXPECT_FALSE(kernel_version("linux"));
    EXPECT_FALSE(kernel_version(".5"));
    EXPECT_EQ(rom_date_text("03/14/2023"), "03/14/23");
    // A date in another form becomes eight spaces, the same width as "MM/DD/YY", so the ROM field
    // stays filled.
    EXPECT_EQ(rom_date_text("2023-03-14"), "        ");
    EXPECT_EQ(rom_date_text(""), "        ");
}

TEST(HostFacts, KeyboardLayoutsAsKeybCodes) {
    using pc::host::keyb_code;
    // An empty code stands for the US layout, with or without a variant, and for a name not known,
    // such as "x". A variant can matter: "de-latin1" is still GR, but "ch(fr)" is SG.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},     {"us", ""},       {"de", "GR"}, {"de-latin1", "GR"}, {"gb", "UK"},
        {"uk", "UK"}, {"fr", "FR"},     {"es", "SP"}, {"it", "IT"},        {"ch(fr)", "SG"},
        {"se", "SV"}, {"us(intl)", ""}, {"fi", "SU"}, {"latam", "LA"},     {"x", ""},
    };
    for (const auto& [layout, code] : cases) EXPECT_EQ(keyb_code(layout), code) << layout;
}

TEST_F(MadeUpRoot, VersionRomAndKeyboardFromTheSystemFiles) {
    put(root / "proc/sys/kernel/osrelease", "3.30.1-test\n");
    put(root / "sys/class/dmi/id/bios_date", "03/14/2023\n");
    put(root / "sys/class/dmi/id/bios_vendor", "American Megatrends Inc.\n");
    put(root / "sys/class/dmi/id/product_name", "Test Board 9000\n");
    // The quotes are stripped and the first layout of the list counts, so "de,us" gives GR.
    put(root / "etc/default/keyboard", "XKBMODEL=\"pc105\"\nXKBLAYOUT=\"de,us\"\n");
    HostMachine pc(clock, {}, folder.path(), root.path());
    EXPECT_EQ(pc::DOSVERSION(pc), " 3.30");
    // The ROM field holds a two-digit year, "03/14/23", so ROMDATE has to supply the century.
    EXPECT_EQ(pc::ROMDATE(pc), ymd(2023, 3, 14));
    EXPECT_TRUE(pc::ROMFIND(pc, "American Megatrends"));
    EXPECT_TRUE(pc::ROMFIND(pc, "Test Board"));
    EXPECT_FALSE(pc::ROMFIND(pc, "Phoenix"));
    EXPECT_EQ(pc::KEYBCODE(pc), "GR");
    pc::KEYBUS(pc);
    EXPECT_EQ(pc::KEYBCODE(pc), "GR");  // the layout loaded stays KEYB's
}

TEST_F(MadeUpRoot, TheSystemFilesAreReadWhenFirstAskedThenKept) {
    // Made before the files are there: starting reads none of them.
    HostMachine pc(clock, {}, folder.path(), root.path());
    put(root / "proc/sys/kernel/osrelease", "3.30.1-test\n");
    EXPECT_EQ(pc::DOSVERSION(pc), " 3.30");
    put(root / "proc/sys/kernel/osrelease", "6.22.0-test\n");
    // The first answer is kept for the life of the machine, although the file now says 6.22.
    EXPECT_EQ(pc::DOSVERSION(pc), " 3.30");
}

TEST_F(MadeUpRoot, WithoutTheFilesTheFixedAnswers) {
    put(root / "etc/vconsole.conf", "KEYMAP=us\n");
    HostMachine pc(clock, {}, folder.path(), root.path());
    EXPECT_EQ(pc::DOSVERSION(pc), " 5.00");
    EXPECT_TRUE(pc::ROMDATE(pc).empty());
    EXPECT_EQ(pc::KEYBCODE(pc), "");
    EXPECT_EQ(pc::MODELBYTE(pc), 0xFC);
}

TEST_F(MadeUpRoot, TheConsoleKeymapWhenXkbSaysNothing) {
    // The made-up root has no etc/default/keyboard, so the keymap named here decides; other
    // settings such as FONT are passed over.
    put(root / "etc/vconsole.conf", "FONT=lat9w-16\nKEYMAP=\"uk\"\n");
    HostMachine pc(clock, {}, folder.path(), root.path());
    EXPECT_EQ(pc::KEYBCODE(pc), "UK");
}

// The folder's real device number is looked up in a made-up sys/dev/block. A link named
// "major:minor" leads to the partition sdz1, but the removable flag is in the folder of the whole
// disk, one level up, so the search has to climb from the partition to its parent.
TEST_F(MadeUpRoot, RemovableByTheBlockDeviceUnderTheFolder) {
    struct stat st {};
    ASSERT_EQ(::stat(folder.path().c_str(), &st), 0);
    const fs::path disk = root / "sys/devices/virtual/block/sdz";
    const fs::path part = disk / "sdz1";
    put(part / "partition", "1\n");
    fs::create_directories(root / "sys/dev/block");
    fs::create_directory_symlink(
        part, root / "sys/dev/block" /
                  (std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev))));

    put(disk / "removable", "1\n");
    {
        // Each setting of the flag gets a machine of its own, so that no answer is left over from
        // the one before.
        HostMachine pc(clock, {}, folder.path(), root.path());
        EXPECT_FALSE(pc::DISKFIXED(pc));
        EXPECT_FALSE(pc::DISKNOOPEN(pc));  // a removable medium opens and closes
    }
    put(disk / "removable", "0\n");
    {
        HostMachine pc(clock, {}, folder.path(), root.path());
        EXPECT_TRUE(pc::DISKFIXED(pc));
        EXPECT_TRUE(pc::DISKFIXED(pc, 3));
        EXPECT_TRUE(pc::DISKNOOPEN(pc));
        EXPECT_FALSE(pc::DISKFIXED(pc, 1));  // A: no such drive
    }
    // With no block device under it (a RAM or overlay file system): not removable.
    fs::remove_all(root / "sys/dev/block");
    HostMachine pc(clock, {}, folder.path(), root.path());
    EXPECT_TRUE(pc::DISKFIXED(pc));
}

TEST_F(MadeUpRoot, DateAndTimeSetTheProgramsClockOnly) {
    HostMachine pc(clock, {}, folder.path(), root.path());
    const auto before = std::chrono::system_clock::now();
    EXPECT_TRUE(pc::SETDATE(pc, ymd(1992, 1, 10)));
    // The machine works on the clock it was given, not a copy, so the change is seen here.
    EXPECT_EQ(clock.today(), ymd(1992, 1, 10));
    EXPECT_FALSE(pc::SETDATE(pc, Date{}));
    EXPECT_EQ(clock.today(), ymd(1992, 1, 10));
    EXPECT_TRUE(pc::SETTIME(pc, "08:15:30"));
    EXPECT_EQ(clock.time_of_day(),
              std::chrono::hours(8) + std::chrono::minutes(15) + std::chrono::seconds(30));
    EXPECT_FALSE(pc::SETTIME(pc, "25:00:00"));
    // Neither setting the time nor the refused time moved the date.
    EXPECT_EQ(clock.today(), ymd(1992, 1, 10));
    // The host's own clock went on as it was.
    EXPECT_LT(std::chrono::system_clock::now() - before, std::chrono::minutes(1));
}

TEST_F(MadeUpRoot, TicksCountEighteenASecond) {
    HostMachine pc(clock, {}, folder.path(), root.path());
    const auto start = std::chrono::steady_clock::now();
    const std::uint16_t t0 = pc.peek_word(0x40, 0x6C);
    pc::DELAY(pc, 4);
    const auto spent = std::chrono::steady_clock::now() - start;
    // The cast keeps the difference right when the 16-bit counter wraps: from FFFEh to 0002h is 4.
    const auto gone = static_cast<std::uint16_t>(pc.peek_word(0x40, 0x6C) - t0);
    EXPECT_GE(gone, 4);
    EXPECT_LE(gone, 8);
    // The delay may begin late in a tick, so four ticks promise only three full ones of about 55
    // ms, 165 ms in all.
    EXPECT_GE(spent, std::chrono::milliseconds(3 * 55));
    EXPECT_LT(spent, std::chrono::seconds(2));
    EXPECT_EQ(pc.peek(0x40, 0x6C), static_cast<std::uint8_t>(pc.peek_word(0x40, 0x6C)));
}

TEST_F(MadeUpRoot, ATerminalsToneIsTheBell) {
    // This request works only on a virtual console, where the tone would go to the speaker and not
    // to the bell. A value of 0 means silence, so asking makes no noise.
    if (::ioctl(STDOUT_FILENO, KIOCSOUND, 0) == 0) GTEST_SKIP() << "a virtual console's speaker";
    std::vector<double> bells;
    HostMachine pc(clock, {.bell = [&](double hz) { bells.push_back(hz); }}, folder.path(),
                   root.path());
    pc::SOUNDON(pc, 19);
    EXPECT_TRUE(bells.empty());
    pc::SOUNDON(pc, 440);
    ASSERT_EQ(bells.size(), 1u);
    // The timer takes a whole divisor, so the pitch comes back slightly off: 1193182 / 440 is
    // about 2711.8, and 2711 gives 440.13 Hz.
    EXPECT_NEAR(bells[0], 440.0, 0.5);
    pc::SOUNDOFF(pc);
    EXPECT_EQ(bells.size(), 1u);
}

TEST_F(MadeUpRoot, TheMouseIsTheConsolesAndReportsOnlyOnceAskedWhereItIs) {
    pc::PointerReport device{.row = 0, .col = 0, .buttons = 0, .events = 0};
    // Atomic because the releasing thread writes it while MOUSEKEY reads it through the mouse
    // callback; the other variables are used by the test's own thread.
    std::atomic<unsigned> held{0};  // the buttons, let go of on another thread
    std::vector<bool> reporting;
    std::deque<int> keys;
    std::vector<int> fed;
    HostConsole console{.has_mouse = [] { return true; },
                        .mouse_reporting = [&](bool on) { reporting.push_back(on); },
                        .mouse =
                            [&] {
                                auto report = device;
                                report.buttons |= held.load();
                                return report;
                            },
                        .inkey =
                            [&] {
                                // 0 means that no key is waiting.
                                if (keys.empty()) return 0;
                                const int k = keys.front();
                                keys.pop_front();
                                return k;
                            },
                        .keyboard =
                            [&](int k) {
                                // fed records what was put in, while keys is the queue that inkey
                                // empties, so a key made from a click can be read back.
                                fed.push_back(k);
                                keys.push_back(k);
                            }};
    HostMachine pc(clock, console, folder.path(), root.path());
    EXPECT_TRUE(pc::MOUSETHERE(pc));
    EXPECT_EQ(pc::MOUSEBTNS(pc), 3);
    EXPECT_TRUE(reporting.empty());  // a presence test leaves the terminal's mouse alone

    EXPECT_EQ(pc::MOUSEROW(pc), 12);  // the middle of the screen after a reset
    EXPECT_EQ(reporting, std::vector<bool>{true});
    // The earlier report said row 0 and MOUSEROW still gave 12; here events goes up together with
    // the new place, and the report is followed.
    device = {.row = 4, .col = 9, .buttons = 1, .events = 1};
    EXPECT_EQ(pc::MOUSEROW(pc), 4);
    EXPECT_EQ(pc::MOUSECOL(pc), 9);
    EXPECT_TRUE(pc::MOUSELEFT(pc));
    device = {.row = 30, .col = 100, .buttons = 0, .events = 2};  // beyond 80 × 25
    EXPECT_EQ(pc::MOUSEROW(pc), 24);
    EXPECT_EQ(pc::MOUSECOL(pc), 79);
    EXPECT_EQ(reporting.size(), 1u);

    // The right button is already down when MOUSEKEY starts, so the call must wait about 60 ms for
    // the release before it gives 27.
    held = 2;
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        held = 0;
    });
    EXPECT_EQ(pc::MOUSEKEY(pc), 27);
    // The thread uses held by reference and must end before held goes out of scope.
    release.join();
    EXPECT_EQ(fed, std::vector<int>{27});

    // A console with no callbacks means a machine with no mouse.
    HostMachine without(clock, {}, folder.path(), root.path());
    EXPECT_FALSE(pc::MOUSETHERE(without));
}

}  // namespace
