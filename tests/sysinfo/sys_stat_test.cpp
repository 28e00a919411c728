/*
 * Runs the system statistics window on a fake machine, compares the cells it draws, and checks
 * that closing it gives back what was there before. A Driver holds the machine, the terminal and
 * the running program: a test starts a program, presses keys, and reads the screen between them.
 * The expected full picture is a frame with default texts laid over it, while the table of facts
 * alters a setting or two before the start and looks at one row. Screens copied before the window
 * opens are the reference for what must come back.
 */
#include "sysinfo/sys_stat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "shell/main_menu.h"
#include "support/driver.h"
#include "support/main_menu_layout.h"
#include "support/screen_dump.h"
#include "support/screen_look.h"

namespace {

using namespace testing_support::look;

namespace key = screen::key;
using testing_support::Driver;

// The window as it must look (columns 9 to 71 of rows 5 to 21, UTF-8): the
// double frame, then each text at its column.
std::vector<std::string> window(
    const std::map<int, std::vector<std::pair<int, std::string>>>& texts) {
    // Built as char32_t so that one element is one screen cell; a frame character takes three
    // bytes in UTF-8, and column arithmetic on bytes would go wrong.
    std::vector<std::u32string> rows;
    for (int r = 5; r <= 21; ++r) {
        std::u32string row(63, U' ');
        row.front() = r == 5 ? U'╔' : r == 21 ? U'╚' : U'║';
        row.back() = r == 5 ? U'╗' : r == 21 ? U'╝' : U'║';
        if (r == 5 || r == 21)
            for (std::size_t c = 1; c + 1 < row.size(); ++c) row[c] = U'═';
        rows.push_back(row);
    }
    // Texts go on after the frame, so the title and the bottom prompt replace part of the double
    // line. Column 30 of row 5 becomes rows[0][21]. The indexes are used unchecked: a text must
    // lie in rows 5 to 21, end by column 71, and be ASCII, since each byte fills one cell.
    for (const auto& [r, parts] : texts)
        for (const auto& [c, text] : parts)
            for (std::size_t i = 0; i < text.size(); ++i)
                rows[static_cast<std::size_t>(r - 5)][static_cast<std::size_t>(c - 9) + i] =
                    static_cast<unsigned char>(text[i]);
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string utf8;
        for (char32_t ch : row) {
            if (ch < 0x80) {
                utf8 += static_cast<char>(ch);
            } else {
                // The three-byte form fits U+0800 to U+FFFF, where the box characters lie: U+2551
                // splits into 2, 0x15 and 0x11, which gives the bytes E2 95 91.
                utf8 += static_cast<char>(0xE0 | (ch >> 12));
                utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (ch & 0x3F));
            }
        }
        out.push_back(utf8);
    }
    return out;
}

// What the fake machine of the driver gives out of the box.
std::map<int, std::vector<std::pair<int, std::string>>> default_texts() {
    // The total is right-aligned in ten columns straight after the colon, so the eight digits of
    // 20480000 follow two blanks; the free space row has one more blank before its field. Cells
    // without a text here are expected to be blank inside the frame.
    return {
        {5, {{30, " Your System Stats "}}},
        {7, {{15, "DOS version :  5.00"}}},
        {8, {{15, "DOS default disk : C"}, {37, "Cur. Dir. : Root"}}},
        {9, {{15, "Video Mode : "}, {29, "VGA "}}},
        {10, {{15, "Total disk space :  20480000 Bytes."}}},
        {11, {{15, "Free Space :   10240000 Bytes."}}},
        {12, {{15, "Disk Fixed : Yes."}}},
        {13, {{15, "Conventional Memory : 640 K Bytes"}}},
        {14, {{15, "Valid drives are : A thru E"}}},
        {15, {{15, "Mouse Installed : Yes."}}},
        {16, {{15, "The ROM is dated : 01/10/1992"}}},
        {17, {{15, "Processor : 80386"}}},
        {18, {{15, "Append's Path : (Not Installed)"}}},
        {19, {{15, "Keyboard Code : US (Standard)"}}},
        {21, {{26, "  Press any key to continue  "}}},
    };
}

// The first element of want is row 5. EXPECT lets one run report each row that differs, not just
// the first.
void expect_window(const Driver& d, const std::vector<std::string>& want) {
    for (int r = 5; r <= 21; ++r)
        EXPECT_EQ(d.text(r, 9, 63), want[static_cast<std::size_t>(r - 5)]) << "row " << r;
}

TEST(SysStat, OverTheMainMenuShowsTheWindowAndPutsTheScreenBack) {
    Driver d;
    // The main menu of the dump.
    d.run([](shell::App& app) { return shell::MAIN(app, testing_support::menu_of_six()); });
    // A copy, so it keeps the menu while the window draws on the live screen.
    const screen::Screen menu = d.screen();
    // The current drawing colour is not part of the cells' text, so it is remembered separately
    // and compared after the window closes.
    const auto colour = d.term().colour_state();
    d.press(key::F10);

    expect_window(d, window(default_texts()));
    // The text comparison above says nothing about colours, so the attributes are checked on their
    // own.
    EXPECT_TRUE(d.attrs_are(5, 9, 21, 71, kNormal));
    // The shadow: one row below and one column right, the cells beneath kept.
    EXPECT_TRUE(d.attrs_are(22, 10, 22, 72, kShadow));
    EXPECT_TRUE(d.attrs_are(6, 72, 21, 72, kShadow));
    EXPECT_EQ(d.text(22, 10, 5), menu.text_at(22, 10, 5));
    // The shadow is the window's rectangle moved by one cell, which leaves these two corner cells
    // outside it with the menu's attributes.
    EXPECT_EQ(d.attr(22, 9), menu.at(22, 9).attr);
    EXPECT_EQ(d.attr(5, 72), menu.at(5, 72).attr);
    // Rows 23 and 24 cleared, the menu's message with them.
    EXPECT_EQ(d.row(23), std::string(80, ' '));
    EXPECT_EQ(d.row(24), std::string(80, ' '));
    EXPECT_TRUE(d.attrs_are(23, 0, 24, 79, kNormal));
    EXPECT_FALSE(d.term().bound(key::F10));
    EXPECT_TRUE(testing_support::matches_screen(d.screen(), "system_statistics"));

    d.press('x');
    EXPECT_EQ(d.screen(), menu);
    EXPECT_EQ(d.term().colour(), colour.text);
    EXPECT_TRUE(d.term().bound(key::F10));
    // The menu goes on as it was: the 'x' was the window's key, not the menu's.
    d.press(key::Down);
    EXPECT_NE(d.screen(), menu);
}

// The second F10 must count as an ordinary closing key, and the third opens the window only if
// closing it put the binding back.
TEST(SysStat, F10WhileOpenClosesItAndOpensItAgainAfterwards) {
    Driver d;
    d.run_program();
    const screen::Screen menu = d.screen();
    d.press(key::F10);
    EXPECT_EQ(d.text(5, 30, 19), " Your System Stats ");
    d.press(key::F10);  // unbound meanwhile: the key that closes it
    EXPECT_EQ(d.screen(), menu);
    d.press(key::F10);
    EXPECT_EQ(d.text(5, 30, 19), " Your System Stats ");
    d.press(key::Esc);
    EXPECT_EQ(d.screen(), menu);
    EXPECT_FALSE(d.finished());  // Esc closed the window, not the program
}

// A bound hot key runs its handler and is not taken as the key that closes the window, so the
// screen stays the same until Enter.
TEST(SysStat, HelpInsideOnlySoundsItsTone) {
    Driver d;
    d.run_program();
    d.press(key::F10);
    const screen::Screen open = d.screen();
    d.press(key::F1);
    EXPECT_EQ(d.screen(), open);
    // ASSERT stops the test here if no tone was recorded, because the next line indexes the list.
    ASSERT_EQ(d.console().tones().size(), 1u);
    EXPECT_EQ(d.console().tones()[0].first, 125);
    d.press(key::Enter);
    EXPECT_NE(d.text(5, 30, 19), " Your System Stats ");
}

TEST(SysStat, OverThePaymentFormTheFormComesBack) {
    Driver d;
    d.run_program();
    d.press(key::Enter);  // Payment Information
    d.type("1000");
    // The amount is typed but not confirmed, so the window opens over a field in the middle of its
    // entry.
    const screen::Screen form = d.screen();
    d.press(key::F10);
    EXPECT_EQ(d.text(7, 15, 19), "DOS version :  5.00");
    d.press(' ');
    EXPECT_EQ(d.screen(), form);
    EXPECT_EQ(d.screen().cursor_row(), form.cursor_row());
    EXPECT_EQ(d.screen().cursor_col(), form.cursor_col());
}

TEST(SysStat, TheSharedSaveSlotIsLeftAlone) {
    Driver d;
    // The text is saved to the slot and then cleared from the screen, so finding it again at the
    // end shows that the slot still holds it.
    d.run([](shell::App& app) {
        app.term.say(3, 3, "saved before");
        app.term.save_screen();
        app.term.cls();
        sysinfo::SYS_STAT(app);
        // Keeps the program running after the window has closed, so that the slot can be examined.
        app.term.wait_key();
        return 0;
    });
    EXPECT_EQ(d.text(21, 26, 29), "  Press any key to continue  ");
    d.press('k');
    ASSERT_TRUE(d.term().screen().slot_full());
    d.term().restore_screen();
    EXPECT_EQ(d.term().screen().text_at(3, 3, 12), "saved before");
}

TEST(SysStat, HotKeysRunInsideWithTheWindowsName) {
    Driver d;
    std::vector<screen::HotKeyContext> seen;
    d.run([&seen](shell::App& app) {
        // Replaces the help with a handler that records its context, which tells the routine that
        // was waiting when the key came.
        app.term.bind(key::F1, [&seen](const screen::HotKeyContext& ctx) { seen.push_back(ctx); });
        sysinfo::SYS_STAT(app);
        return 0;
    });
    d.press(key::F1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].routine, "SYS_STAT");
    EXPECT_EQ(d.text(5, 30, 19), " Your System Stats ");
    d.press(key::Enter);
    EXPECT_TRUE(d.finished());
}

// One fact changed at a time on the fake machine, and the row it shows on.
struct Fact {
    const char* name;
    // Applied to the driver's machine before the program starts, on top of the default settings.
    std::function<void(pc::FakeMachine&)> program;
    int row, col;
    // Its length sets how many cells are compared, so trailing blanks count: they check that the
    // cells after the value are empty.
    std::string text;
};

class SysStatFacts : public ::testing::TestWithParam<Fact> {};

TEST_P(SysStatFacts, ShowAsTheWindowGivesThem) {
    const Fact& f = GetParam();
    Driver d;
    f.program(d.pc());
    d.run([](shell::App& app) {
        sysinfo::SYS_STAT(app);
        return 0;
    });
    EXPECT_EQ(d.text(f.row, f.col, static_cast<int>(f.text.size())), f.text);
    d.press(key::Enter);
}

using Pc = pc::FakeMachine;

// In the ROM date cases the two-digit year 23 gains its century and shows as 2023, while a blank
// date keeps the slashes with blanks between them.
INSTANTIATE_TEST_SUITE_P(
    Machines, SysStatFacts,
    ::testing::Values(
        Fact{"dos_3_30", [](Pc& pc) { pc.dos_major_version = 3, pc.dos_minor_version = 30; }, 7, 15,
             "DOS version :  3.30"},
        Fact{"in_a_folder", [](Pc& pc) { pc.current_dir = "DOS"; }, 8, 37, "Cur. Dir. : DOS  "},
        Fact{"in_a_deep_folder", [](Pc& pc) { pc.current_dir = "LOANS\\1992"; }, 8, 37,
             "Cur. Dir. : LOANS\\1992"},
        Fact{"default_drive_a",
             [](Pc& pc) {
                 // current_drive counts from zero, so 0 shows as A, whereas the disk figures shown
                 // for the default drive C are set through drives[3].
                 pc.drives[1] = {};
                 pc.current_drive = 0;
             },
             8, 15, "DOS default disk : A"},
        Fact{"monochrome", [](Pc& pc) { pc.display = 1; }, 9, 29, "Monochrome"},
        Fact{"ega_by_its_bios",
             [](Pc& pc) {
                 // With display at 0 the adapter is worked out by other means: ega_bios gives EGA,
                 // and without it the equipment list decides between CGA and monochrome.
                 pc.display = 0;
                 pc.ega_bios = true;
             },
             9, 29, "EGA  "},
        Fact{"cga_by_the_equipment_list", [](Pc& pc) { pc.display = 0; }, 9, 29, "CGA  "},
        Fact{"mda_by_the_equipment_list",
             [](Pc& pc) {
                 pc.display = 0;
                 pc.equipment_list = 0x0030;
             },
             9, 29, "Monochrome"},
        Fact{"nine_digits",
             [](Pc& pc) {
                 // 64 sectors times 30000 clusters times 512 bytes is 983040000, nine digits,
                 // which leaves one blank in the ten-column field.
                 pc.drives[3] = {
                     .space = pc::DiskSpace{.sectors_per_cluster = 64, .total_clusters = 30000}};
             },
             10, 15, "Total disk space : 983040000 Bytes."},
        Fact{"eleven_digits",
             [](Pc& pc) {
                 // 4096 times 65535 times 512 is 137436856320, too wide for ten columns, so the
                 // field fills with asterisks instead of showing a cut number.
                 pc.drives[3] = {.space = pc::DiskSpace{.sectors_per_cluster = 4096,
                                                        .total_clusters = 65535,
                                                        .free_clusters = 65535}};
             },
             10, 15, "Total disk space :********** Bytes."},
        Fact{"free_overflows_too",
             [](Pc& pc) {
                 pc.drives[3] = {.space = pc::DiskSpace{.sectors_per_cluster = 4096,
                                                        .total_clusters = 65535,
                                                        .free_clusters = 65535}};
             },
             11, 15, "Free Space : ********** Bytes."},
        Fact{"removable", [](Pc& pc) { pc.drives[3].kind = pc::Drive::Kind::Removable; }, 12, 15,
             "Disk Fixed : No. "},
        Fact{"512_k", [](Pc& pc) { pc.memory = 512; }, 13, 15,
             "Conventional Memory : 512 K Bytes "},
        Fact{"drives_to_z", [](Pc& pc) { pc.drive_letters = 26; }, 14, 15,
             "Valid drives are : A thru Z"},
        Fact{"no_mouse", [](Pc& pc) { pc.mouse_present = false; }, 15, 15,
             "Mouse Installed : No.  "},
        Fact{"a_rom_of_2023", [](Pc& pc) { pc.rom_date_text = "03/14/23"; }, 16, 15,
             "The ROM is dated : 03/14/2023"},
        Fact{"an_unreadable_rom_date", [](Pc& pc) { pc.rom_date_text = "        "; }, 16, 15,
             "The ROM is dated :   /  /     "},
        Fact{"an_8086", [](Pc& pc) { pc.cpu = pc::Processor::k8086; }, 17, 15, "Processor : 8086 "},
        Fact{"an_80286", [](Pc& pc) { pc.cpu = pc::Processor::k80286; }, 17, 15,
             "Processor : 80286"},
        Fact{"append",
             [](Pc& pc) {
                 pc.append_installed = true;
                 pc.append = "C:\\DOS;C:\\WP";
             },
             18, 15, "Append's Path : C:\\DOS;C:\\WP "},
        Fact{"keyb_gr",
             [](Pc& pc) {
                 pc.keyb_installed = true;
                 pc.keyb_code = "GR";
             },
             19, 15, "Keyboard Code : GR   "}),
    [](const ::testing::TestParamInfo<Fact>& param_info) {
        // The test framework builds test names from this, so each name must be unique and use only
        // letters, digits and underscores.
        return std::string(param_info.param.name);
    });

// These codes are not the values of the machine's display field: display 1 shows Monochrome above,
// while code 1 here is CGA. Codes outside 0 to 3, negative ones included, give UNKNOWN.
TEST(SysStatVideo, EveryAdapterCodeHasItsName) {
    EXPECT_EQ(sysinfo::video_mode_name(0), "Monochrome");
    EXPECT_EQ(sysinfo::video_mode_name(1), "CGA ");
    EXPECT_EQ(sysinfo::video_mode_name(2), "EGA ");
    EXPECT_EQ(sysinfo::video_mode_name(3), "VGA ");
    EXPECT_EQ(sysinfo::video_mode_name(4), "UNKNOWN");
    EXPECT_EQ(sysinfo::video_mode_name(-1), "UNKNOWN");
}

}  // namespace
