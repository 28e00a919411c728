#include "output/printer_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf_fixture.h"
#include "platform/mem_file.h"
#include "screen/keys.h"
#include "shell/main_menu.h"
#include "support/driver.h"
#include "values/number_format.h"

namespace {

namespace fs = std::filesystem;
namespace key = screen::key;
using testing_support::Driver;

constexpr int kNameWidth = 25, kComprWidth = 10, kSetupWidth = 8;
constexpr std::uint8_t kListAttr = 0x78;   // N/W+: "+" brightens the foreground
constexpr std::uint8_t kHighlight = 0x4F;  // W+/R
constexpr std::uint8_t kPatternAttr = 0x1E;

struct Model {
    std::string name, compr, setup;
};

// Thirteen models in no particular order: three begin with E, one with a digit,
// one has blank strings.
const std::vector<Model>& models() {
    static const std::vector<Model> m{
        {"Star NX-10", "\x0F", "\x1B@"},
        {"Epson FX-80", "\x0F", "\x1B@"},
        {"HP LaserJet II", "\x1B(s16.66H",
         "\x1B"
         "E"},
        {"Epson LQ-850", "\x1BP\x0F", "\x1B@"},
        {"IBM Proprinter", "\x0F", "\x12"},
        {"Okidata 320", "\x1D", "\x1E"},
        {"Epson MX-80", "\x1B\x0F", "\x1B\x12"},
        {"Citizen 120D", "\x0F", "\x1B@"},
        {"Panasonic KX-P1124", "\x0F", "\x1B@"},
        {"Text only", "", ""},
        {"9-pin Generic", "\x0F", "\x12"},
        {"Brother HR-20", "\x1B\x0F", "\x1B\x12"},
        {"Diablo 630", "\x1B\x1F\x08", "\x1B\x1F\x0D"},
    };
    return m;
}

// The same names in name (byte) order.
const std::vector<std::string> kSorted{
    "9-pin Generic",      "Brother HR-20", "Citizen 120D",   "Diablo 630",     "Epson FX-80",
    "Epson LQ-850",       "Epson MX-80",   "HP LaserJet II", "IBM Proprinter", "Okidata 320",
    "Panasonic KX-P1124", "Star NX-10",    "Text only",
};

std::string padded(std::string s, int width) {
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

std::string table_bytes(const std::vector<Model>& ms) {
    std::vector<testing_support::FixtureRow> rows;
    for (const auto& m : ms) rows.push_back({{m.name, m.compr, m.setup}});
    return testing_support::dbf_bytes({{"PR_NAME", 'C', kNameWidth},
                                     {"PR_COMPR", 'C', kComprWidth},
                                     {"PR_SETUP", 'C', kSetupWidth}},
                                    rows);
}

void write_table(const fs::path& dir, const std::vector<Model>& ms = models()) {
    testing_support::write_file(dir / "PRCODES.DBF", table_bytes(ms));
}

// Distinct characters everywhere, so that any cell the list leaves changed shows.
void pattern(shell::App& app) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            app.term.screen().set(
                r, c, {static_cast<std::uint8_t>('A' + (r * 7 + c) % 26), kPatternAttr});
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The nine name rows: the names shown and which row is highlighted. Checks on
// the way that the rows are a run of consecutive names in name order followed
// by blank rows, and that exactly one shown name is highlighted across the column.
struct Window {
    std::vector<std::string> names;
    int highlighted = -1;
    std::string current() const {
        return highlighted < 0 ? "" : names[static_cast<std::size_t>(highlighted)];
    }
    std::string top() const { return names.front(); }
};

Window window(const Driver& d) {
    Window w;
    for (int r = 9; r <= 17; ++r) {
        w.names.push_back(rtrim(d.text(r, 45, kNameWidth)));
        const std::uint8_t a = d.attr(r, 45);
        EXPECT_TRUE(a == kListAttr || a == kHighlight) << "row " << r;
        if (a == kHighlight) {
            EXPECT_EQ(w.highlighted, -1) << "two highlighted rows";
            EXPECT_TRUE(d.attrs_are(r, 45, r, 45 + kNameWidth - 1, kHighlight)) << "row " << r;
            w.highlighted = r - 9;
        }
    }
    EXPECT_GE(w.highlighted, 0) << "no highlighted row";
    std::size_t first = 0;
    while (first < kSorted.size() && kSorted[first] != w.names[0]) ++first;
    EXPECT_LT(first, kSorted.size()) << "top row: " << w.names[0];
    for (std::size_t i = 0; i < w.names.size(); ++i) {
        const std::string want = first + i < kSorted.size() ? kSorted[first + i] : "";
        EXPECT_EQ(w.names[i], want) << "row " << 9 + i;
    }
    if (w.highlighted >= 0) {
        EXPECT_NE(w.current(), "");
    }
    return w;
}

std::string mem_bytes_for(const std::string& s, const std::string& r) {
    std::string error;
    std::string bytes = platform::encode_mem({{"PRCODE1S", s}, {"PRCODE1R", r}}, &error);
    EXPECT_EQ(error, "");
    return bytes;
}

// The layout of PRNTR.MEM checked byte by byte where it is defined (the
// reserved bytes are left alone), then read back.
void expect_prntr_mem(const fs::path& file, const std::string& s, const std::string& r) {
    const std::string bytes = testing_support::read_file(file);
    std::size_t pos = 0;
    for (const auto& [name, value] :
         {std::pair{std::string("PRCODE1S"), s}, std::pair{std::string("PRCODE1R"), r}}) {
        ASSERT_GE(bytes.size(), pos + 32 + value.size() + 1) << name;
        EXPECT_EQ(bytes.substr(pos, name.size()), name);
        EXPECT_EQ(bytes[pos + name.size()], '\0');
        EXPECT_EQ(static_cast<unsigned char>(bytes[pos + 11]), 195);
        const unsigned length = static_cast<unsigned char>(bytes[pos + 16]) |
                                static_cast<unsigned>(static_cast<unsigned char>(bytes[pos + 17]))
                                    << 8;
        EXPECT_EQ(length, value.size() + 1) << name;
        EXPECT_EQ(bytes.substr(pos + 32, value.size()), value) << name;
        EXPECT_EQ(bytes[pos + 32 + value.size()], '\0');
        pos += 32 + value.size() + 1;
    }
    ASSERT_EQ(bytes.size(), pos + 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 26);

    const auto mem = platform::read_mem(file);
    ASSERT_TRUE(mem.found);
    EXPECT_EQ(mem.problem, "");
    ASSERT_EQ(mem.entries.size(), 2u);
    ASSERT_NE(mem.find("PRCODE1S"), nullptr);
    ASSERT_NE(mem.find("PRCODE1R"), nullptr);
    EXPECT_EQ(mem.find("PRCODE1S")->text, s);
    EXPECT_EQ(mem.find("PRCODE1R")->text, r);
}

// Points the installed data folder somewhere for the length of a test.
class DataFolder {
  public:
    explicit DataFolder(const fs::path& folder) {
        if (const char* old = std::getenv("PELVERIN_DATA")) old_ = old;
        fs::create_directories(folder);
        ::setenv("PELVERIN_DATA", folder.c_str(), 1);
    }
    ~DataFolder() {
        if (old_)
            ::setenv("PELVERIN_DATA", old_->c_str(), 1);
        else
            ::unsetenv("PELVERIN_DATA");
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

  private:
    std::optional<std::string> old_;
};

// Everything a routine must put back: screen cells, cursor position and shape,
// the save slot and the colours (string and all five attributes).
struct Kept {
    screen::Screen screen;
    std::optional<screen::Screen::Snapshot> slot;
    std::string colour;
    screen::ColourSpec colours;

    static Kept of(shell::App& app) {
        return {app.term.screen(), app.term.screen().slot(), app.term.colour(), app.term.colours()};
    }
};

void expect_same(const Kept& before, const Kept& after) {
    EXPECT_TRUE(after.screen == before.screen) << "screen, cursor position or shape not put back";
    EXPECT_EQ(after.screen.cursor_shape(), before.screen.cursor_shape());
    EXPECT_EQ(after.screen.cursor_row(), before.screen.cursor_row());
    EXPECT_EQ(after.screen.cursor_col(), before.screen.cursor_col());
    ASSERT_EQ(after.slot.has_value(), before.slot.has_value()) << "save slot";
    if (before.slot) {
        EXPECT_TRUE(after.slot->cells == before.slot->cells) << "save slot";
    }
    EXPECT_EQ(after.colour, before.colour);
    EXPECT_TRUE(after.colours == before.colours) << "colour attributes not put back";
}

// A caller's set-up that a careless restore would lose: a pattern, the colour
// set's MNORMAL (three pairs only, laid over the defaults), a cursor somewhere,
// and a full save slot holding a different screen.
void caller_setup(shell::App& app, screen::CursorShape shape) {
    app.term.set_colour(app.colours.MNORMAL);
    app.term.cls();
    app.term.say(0, 0, "saved screen");
    app.term.save_screen();
    pattern(app);
    app.term.set_cursor(3, 17);
    app.term.set_cursor_shape(shape);
}

// ---------------------------------------------------------------------------

TEST(PrinterList, DrawsShadowBoxHeadingLineAndNineNamesInNameOrder) {
    Driver d;
    write_table(d.dir());
    d.run([](shell::App& app) {
        pattern(app);
        return output::CHGPRNTR(app) ? 1 : 0;
    });
    ASSERT_FALSE(d.finished());
    const auto s = d.screen();
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            const bool box = r >= 6 && r <= 18 && c >= 43 && c <= 72;
            const bool shadow = !box && r >= 7 && r <= 19 && c >= 44 && c <= 73;
            if (box) {
                const bool hi = r == 9 && c >= 45 && c < 45 + kNameWidth;
                ASSERT_EQ(s.at(r, c).attr, hi ? kHighlight : kListAttr) << r << "," << c;
                const bool content = r >= 7 && r <= 17 && c >= 45 && c <= 70;
                if (!content) {
                    ASSERT_EQ(s.at(r, c).ch, ' ') << r << "," << c;
                }
                continue;
            }
            ASSERT_EQ(s.at(r, c).ch, 'A' + (r * 7 + c) % 26) << r << "," << c;
            ASSERT_EQ(s.at(r, c).attr, shadow ? 8 : kPatternAttr) << r << "," << c;
        }
    }
    EXPECT_EQ(d.text(7, 45, 26), padded("      Printer Choices", 26));
    for (int c = 45; c < 45 + kNameWidth; ++c) EXPECT_EQ(s.at(8, c).ch, 205) << c;
    for (int r = 9; r <= 17; ++r)
        EXPECT_EQ(d.text(r, 45, 26), padded(kSorted[static_cast<std::size_t>(r - 9)], 26)) << r;
    EXPECT_EQ(s.cursor_shape(), screen::CursorShape::None);
    d.press(key::Esc);
    EXPECT_EQ(d.result(), 0);
}

TEST(PrinterList, MovementKeys) {
    struct Case {
        std::vector<int> keys;
        std::string current;
        std::string top;  // name on the first row of the window, "" when not checked
    };
    const std::vector<int> down9(9, key::Down), down13(13, key::Down);
    const Case cases[] = {
        {{}, kSorted[0], kSorted[0]},
        {{key::Down}, kSorted[1], kSorted[0]},
        {{key::Up}, kSorted[0], kSorted[0]},
        {{key::Down, key::Down, key::Up}, kSorted[1], kSorted[0]},
        {std::vector<int>(8, key::Down), kSorted[8], kSorted[0]},
        {down9, kSorted[9], kSorted[1]},
        {down13, kSorted[12], kSorted[4]},
        {{key::PgDn}, kSorted[9], kSorted[9]},
        {{key::PgDn, key::PgDn}, kSorted[12], kSorted[9]},
        {{key::PgDn, key::PgUp}, kSorted[0], kSorted[0]},
        {{key::Down, key::Down, key::PgUp}, kSorted[0], kSorted[0]},
        {{key::CtrlPgDn}, kSorted[12], kSorted[4]},
        {{key::CtrlPgDn, key::Down}, kSorted[12], kSorted[4]},
        {{key::CtrlPgDn, key::PgUp}, kSorted[3], ""},
        {{key::CtrlPgDn, key::CtrlPgUp}, kSorted[0], kSorted[0]},
        {{key::PgDn, key::Down, key::CtrlPgUp}, kSorted[0], kSorted[0]},
    };
    for (const auto& c : cases) {
        Driver d;
        write_table(d.dir());
        d.run([](shell::App& app) { return output::CHGPRNTR(app) ? 1 : 0; });
        std::string trace;
        for (int k : c.keys) {
            d.press(k);
            trace += std::to_string(k) + " ";
        }
        SCOPED_TRACE("keys: " + trace);
        const Window w = window(d);
        EXPECT_EQ(w.current(), c.current);
        if (!c.top.empty()) {
            EXPECT_EQ(w.top(), c.top);
        }
        // Enter takes the model that is shown highlighted.
        d.press(key::Enter);
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.result(), 1);
        std::size_t i = 0;
        while (models()[i].name != c.current) ++i;
        EXPECT_EQ(d.app().state.PRCODE1S, padded(models()[i].compr, kComprWidth));
    }
}

// The list reads its keys directly: no hot key runs in it, the column keys
// change nothing visible (one column) and every other key is ignored.
TEST(PrinterList, ColumnKeysHotKeysAndOtherKeysChangeNothing) {
    Driver d;
    write_table(d.dir());
    std::vector<int> hot;
    d.run([&](shell::App& app) {
        for (int k : {key::F1, key::F2, key::F5, key::F10})
            app.term.bind(k, [&hot, k](const screen::HotKeyContext&) { hot.push_back(k); });
        return output::CHGPRNTR(app) ? 1 : 0;
    });
    d.press({key::Down, key::Down});
    const auto before = d.screen();
    const int keys[] = {key::Left,     key::Right,
                        key::Home,     key::End,
                        key::CtrlHome, key::CtrlEnd,
                        key::F1,       key::F2,
                        key::F5,       key::F10,
                        key::F3,       key::Tab,
                        key::ShiftTab, key::Backspace,
                        key::Del,      key::Ins,
                        key::CtrlLeft, key::CtrlRight,
                        ' ',           '!',
                        '-',           '.',
                        '@',           '[',
                        '`',           '{',
                        '~',           127,
                        130,           200,
                        255,           300};
    for (int k : keys) {
        d.press(k);
        ASSERT_FALSE(d.finished()) << "key " << k;
        EXPECT_TRUE(d.screen() == before) << "key " << k << " changed the screen";
    }
    EXPECT_TRUE(hot.empty()) << "a hot key ran inside the list";
    d.press(key::Enter);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.app().state.PRCODE1S, padded("\x0F", kComprWidth));  // Citizen 120D, still current
    EXPECT_EQ(d.app().state.PRCODE1R, padded("\x1B@", kSetupWidth));
}

// Jump by first letter: one name forward when that name begins with the
// letter, else the first name equal to or after the letter. A letter that sorts
// after every name puts the highlight on the last name (the choice made in the
// name order's seek_nearest).
TEST(PrinterList, JumpByFirstLetter) {
    struct Case {
        std::vector<int> keys;
        std::string current;
    };
    const Case cases[] = {
        {{'E'}, "Epson FX-80"},
        {{'E', 'E'}, "Epson LQ-850"},
        {{'E', 'E', 'E'}, "Epson MX-80"},
        {{'E', 'E', 'E', 'E'}, "Epson FX-80"},  // and round again
        {{'E', 'E', 'E', 'E', 'E'}, "Epson LQ-850"},
        {{'e'}, "Epson FX-80"},
        {{'e', 'E', 'e'}, "Epson MX-80"},
        {{'H', 'H'}, "HP LaserJet II"},  // the only H: stays
        {{'F'}, "HP LaserJet II"},       // no F: the name after where F would be
        {{'f'}, "HP LaserJet II"},
        {{'A'}, "Brother HR-20"},
        {{'9'}, "9-pin Generic"},
        {{'9', '9'}, "9-pin Generic"},
        {{'1'}, "9-pin Generic"},  // a digit before every name
        {{'Z'}, "Text only"},      // after every name: the last name
        {{'z'}, "Text only"},
        {{'x'}, "Text only"},
        {{key::CtrlPgDn, 'T'}, "Text only"},  // nothing ahead of the last name
        {{key::CtrlPgDn, 'b'}, "Brother HR-20"},
        {{'E', 'D'}, "Diablo 630"},
        {{'C', 'D'}, "Diablo 630"},  // one forward, and it begins with D
        {{'S', 'T'}, "Text only"},
        {{'O', 'p'}, "Panasonic KX-P1124"},
        {{key::Down, key::Down, key::Down, key::Down, key::Down, 'E'}, "Epson MX-80"},
        {{key::PgDn, 'E'}, "Epson FX-80"},
    };
    for (const auto& c : cases) {
        Driver d;
        write_table(d.dir());
        d.run([](shell::App& app) { return output::CHGPRNTR(app) ? 1 : 0; });
        std::string trace;
        for (int k : c.keys) {
            d.press(k);
            trace += std::to_string(k) + " ";
        }
        SCOPED_TRACE("keys: " + trace);
        EXPECT_EQ(window(d).current(), c.current);
        d.press(key::Esc);
        EXPECT_TRUE(d.finished());
    }
}

// Keys waiting before the list is drawn are taken during the redraw, none lost.
TEST(PrinterList, KeysPendingDuringTheRedrawAreTaken) {
    Driver d;
    write_table(d.dir());
    d.run([](shell::App& app) {
        for (int k : std::vector<int>{key::Down, key::Down, 'E', 'E', 'E', key::Up, key::Enter})
            app.term.feed(k);
        return output::CHGPRNTR(app) ? 1 : 0;
    });
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.result(), 1);
    // Citizen 120D, then Epson FX-80, LQ-850, MX-80, and Up: Epson LQ-850.
    EXPECT_EQ(d.app().state.PRCODE1S, padded("\x1BP\x0F", kComprWidth));
    EXPECT_EQ(d.app().state.PRCODE1R, padded("\x1B@", kSetupWidth));
}

TEST(PrinterList, EnterStoresTheStringsWithTheirBlanksAndWritesPrntrMem) {
    struct Case {
        std::vector<int> keys;
        std::string compr, setup;
        bool old_file;
    };
    const Case cases[] = {
        {{'E', 'E', key::Enter}, "\x1BP\x0F", "\x1B@", false},
        {{'H', key::Enter},
         "\x1B(s16.66H",
         "\x1B"
         "E",
         true},
        {{'T', key::Enter}, "", "", true},  // blank strings: all blanks, kept
        {{'d', key::Enter}, "\x1B\x1F\x08", "\x1B\x1F\x0D", false},
    };
    for (const auto& c : cases) {
        Driver d;
        write_table(d.dir());
        const fs::path mem = d.dir() / "PRNTR.MEM";
        if (c.old_file) testing_support::write_file(mem, mem_bytes_for("old start", "old end"));
        bool result = false;
        d.run([&](shell::App& app) {
            result = output::CHGPRNTR(app);
            return 0;
        });
        for (int k : c.keys) d.press(k);
        ASSERT_TRUE(d.finished());
        EXPECT_TRUE(result);
        const std::string s = padded(c.compr, kComprWidth), r = padded(c.setup, kSetupWidth);
        EXPECT_EQ(d.app().state.PRCODE1S, s);
        EXPECT_EQ(d.app().state.PRCODE1R, r);
        expect_prntr_mem(mem, s, r);
    }
}

TEST(PrinterList, EscChangesNothing) {
    for (bool old_file : {false, true}) {
        Driver d;
        write_table(d.dir());
        const fs::path mem = d.dir() / "PRNTR.MEM";
        const std::string old_bytes = mem_bytes_for(
            "\x1B"
            "A",
            "\x1B"
            "B ");
        if (old_file) testing_support::write_file(mem, old_bytes);
        bool result = true;
        d.run([&](shell::App& app) {
            app.state.PRCODE1S = "start";
            app.state.PRCODE1R = "end ";
            result = output::CHGPRNTR(app);
            return 0;
        });
        d.press({key::Down, 'E', key::PgDn, key::Esc});
        ASSERT_TRUE(d.finished());
        EXPECT_FALSE(result);
        EXPECT_EQ(d.app().state.PRCODE1S, "start");
        EXPECT_EQ(d.app().state.PRCODE1R, "end ");
        if (old_file)
            EXPECT_EQ(testing_support::read_file(mem), old_bytes);
        else
            EXPECT_FALSE(fs::exists(mem));
    }
}

TEST(PrinterList, PutsBackScreenCursorSlotAndColoursOnBothWaysOut) {
    for (int way_out : {key::Esc, key::Enter}) {
        for (auto shape : {screen::CursorShape::Normal, screen::CursorShape::Insert,
                           screen::CursorShape::None}) {
            Driver d;
            write_table(d.dir());
            Kept before, after;
            d.run([&](shell::App& app) {
                caller_setup(app, shape);
                before = Kept::of(app);
                output::CHGPRNTR(app);
                after = Kept::of(app);
                return 0;
            });
            d.press({key::PgDn, 'S', way_out});
            ASSERT_TRUE(d.finished());
            SCOPED_TRACE("way out " + std::to_string(way_out) + ", shape " +
                         std::to_string(static_cast<int>(shape)));
            expect_same(before, after);
        }
    }
}

TEST(Choseprtr, LoadsPrntrMemWithoutShowingTheList) {
    Driver d;  // no PRCODES.DBF here: the list is not needed
    testing_support::write_file(d.dir() / "PRNTR.MEM", mem_bytes_for("\x1B\x0F  ", "\x1B@"));
    Kept before, after;
    bool result = false;
    d.run([&](shell::App& app) {
        caller_setup(app, screen::CursorShape::None);
        before = Kept::of(app);
        result = output::CHOSEPRTR(app);
        after = Kept::of(app);
        return 0;
    });
    ASSERT_TRUE(d.finished()) << "CHOSEPRTR waited for a key";
    EXPECT_TRUE(result);
    EXPECT_EQ(d.app().state.PRCODE1S, "\x1B\x0F  ");
    EXPECT_EQ(d.app().state.PRCODE1R, "\x1B@");
    // The cursor is turned on; everything else is as it was.
    EXPECT_EQ(after.screen.cursor_shape(), screen::CursorShape::Normal);
    before.screen.set_cursor_shape(screen::CursorShape::Normal);
    expect_same(before, after);
}

TEST(Choseprtr, WithoutPrntrMemTheListOpens) {
    for (int way_out : {key::Enter, key::Esc}) {
        Driver d;
        write_table(d.dir());
        Kept before, after;
        bool result = way_out != key::Enter;
        d.run([&](shell::App& app) {
            caller_setup(app, screen::CursorShape::None);
            before = Kept::of(app);
            result = output::CHOSEPRTR(app);
            after = Kept::of(app);
            return 0;
        });
        ASSERT_FALSE(d.finished());
        EXPECT_EQ(d.text(7, 45, 21), "      Printer Choices");
        d.press({'P', way_out});
        ASSERT_TRUE(d.finished());
        const fs::path mem = d.dir() / "PRNTR.MEM";
        if (way_out == key::Enter) {
            EXPECT_TRUE(result);
            EXPECT_EQ(d.app().state.PRCODE1S, padded("\x0F", kComprWidth));
            expect_prntr_mem(mem, padded("\x0F", kComprWidth), padded("\x1B@", kSetupWidth));
        } else {
            EXPECT_FALSE(result) << "Esc in the list must abandon the report";
            EXPECT_EQ(d.app().state.PRCODE1S, " ");
            EXPECT_EQ(d.app().state.PRCODE1R, " ");
            EXPECT_FALSE(fs::exists(mem));
        }
        EXPECT_EQ(after.screen.cursor_shape(), screen::CursorShape::Normal);
        before.screen.set_cursor_shape(screen::CursorShape::Normal);
        expect_same(before, after);
    }
}

// A PRNTR.MEM that cannot give both strings is not taken silently (the report
// would go out without printer codes): a box says what is wrong with it, and
// the list opens so that the choice is made, and saved, again.
TEST(Choseprtr, ADamagedPrntrMemIsSaidAndTheListOpens) {
    const std::string good = mem_bytes_for("\x1B\x0F", "\x1B@");
    std::string error;
    const std::string only_one = platform::encode_mem({{"PRCODE1S", "\x0F"}}, &error);
    const std::pair<const char*, std::string> cases[] = {
        {"is damaged: entry 2 (PRCODE1R) is cut short", good.substr(0, good.size() - 4)},
        {"is damaged: file ends without its end byte", good.substr(0, good.size() - 1)},
        {"is damaged: entry 1 has no name", std::string(40, '\0')},
        {"holds no PRCODE1R", only_one},
    };
    for (const auto& [why, bytes] : cases) {
        SCOPED_TRACE(why);
        Driver d;
        write_table(d.dir());
        const fs::path mem = d.dir() / "PRNTR.MEM";
        testing_support::write_file(mem, bytes);
        bool result = false;
        d.run([&](shell::App& app) {
            caller_setup(app, screen::CursorShape::None);
            result = output::CHOSEPRTR(app);
            return 0;
        });
        ASSERT_FALSE(d.finished()) << "damaged PRNTR.MEM taken without a word";
        EXPECT_EQ(values::trim(d.text(12, 3, 70)), std::string("PRNTR.MEM ") + why);
        EXPECT_EQ(values::trim(d.text(13, 3, 70)), "Choose the printer type again.");
        d.press(' ');
        EXPECT_EQ(d.text(7, 45, 21), "      Printer Choices");
        d.press({'P', key::Enter});
        ASSERT_TRUE(d.finished());
        EXPECT_TRUE(result);
        EXPECT_EQ(d.app().state.PRCODE1S, padded("\x0F", kComprWidth));
        expect_prntr_mem(mem, padded("\x0F", kComprWidth), padded("\x1B@", kSetupWidth));
    }
    Driver d;
    write_table(d.dir());
    fs::create_directory(d.dir() / "PRNTR.MEM");
    d.run([&](shell::App& app) { return output::CHOSEPRTR(app) ? 0 : 1; });
    ASSERT_FALSE(d.finished());
    EXPECT_EQ(values::trim(d.text(12, 3, 70)), "PRNTR.MEM is a folder, not a file");
}

TEST(PrinterList, F5OverTheMainMenuOpensTheListAndPutsTheMenuBack) {
    Driver d;
    write_table(d.dir());
    d.run_program();
    d.press(key::Down);  // the second menu item, so that the menu's own state shows too
    const auto menu = d.screen();
    d.press(key::F5);
    EXPECT_EQ(d.text(7, 45, 21), "      Printer Choices");
    EXPECT_EQ(window(d).current(), kSorted[0]);
    d.press({key::Down, 'E', key::Esc});
    EXPECT_TRUE(d.screen() == menu) << "Esc: menu screen not put back";
    EXPECT_EQ(d.app().state.PRCODE1S, " ");
    EXPECT_FALSE(fs::exists(d.dir() / "PRNTR.MEM"));

    d.press(key::F5);
    d.press({'O', key::Enter});
    EXPECT_TRUE(d.screen() == menu) << "Enter: menu screen not put back";
    EXPECT_EQ(d.app().state.PRCODE1S, padded("\x1D", kComprWidth));
    EXPECT_EQ(d.app().state.PRCODE1R, padded("\x1E", kSetupWidth));
    expect_prntr_mem(d.dir() / "PRNTR.MEM", padded("\x1D", kComprWidth),
                     padded("\x1E", kSetupWidth));

    d.press(key::Down);  // the menu goes on where it was: third item
    EXPECT_TRUE(d.on_main_menu("L_COMP"));
    d.press(key::Esc);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.result(), 0);
}

// Runs the list against an unusable table: an error box naming the file, a key
// closes it, and the list gives false with nothing written and all put back.
void expect_error_box(Driver& d, const std::string& why,
                      const std::string& saying = "PRCODES.DBF") {
    SCOPED_TRACE(why);
    Kept before, after;
    bool result = true;
    d.run([&](shell::App& app) {
        caller_setup(app, screen::CursorShape::Insert);
        app.state.PRCODE1S = "keep";
        before = Kept::of(app);
        result = output::CHGPRNTR(app);
        after = Kept::of(app);
        return 0;
    });
    ASSERT_FALSE(d.finished()) << "no error box";
    EXPECT_NE(d.row(12).find("PRCODES.DBF"), std::string::npos) << d.row(12);
    EXPECT_NE(d.row(12).find(saying), std::string::npos) << d.row(12);
    EXPECT_NE(d.row(14).find("Press any key to continue"), std::string::npos);
    EXPECT_EQ(d.attr(12, 3), 0x5F);  // MMESS1
    d.press('x');
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.error(), "");
    EXPECT_FALSE(result);
    EXPECT_EQ(d.app().state.PRCODE1S, "keep");
    EXPECT_FALSE(fs::exists(d.dir() / "PRNTR.MEM"));
    EXPECT_FALSE(fs::exists(d.dir() / "PRCODES.NTX"));
    expect_same(before, after);
}

TEST(PrinterList, MissingTableEverywhereGivesAnErrorBox) {
    Driver d;
    DataFolder empty(d.dir() / "installed");
    expect_error_box(d, "missing", "PRCODES.DBF: file not found");
}

// F5 in the error box of a broken table opens the list again, which gives the
// box again: a held key nests only a few, then sounds the tone, and as many keys
// as boxes close them all.
TEST(PrinterList, AHeldF5OverABrokenTableNestsOnlyAFewErrorBoxes) {
    Driver d;
    testing_support::write_file(d.dir() / "PRCODES.DBF", "");
    d.run_program();
    for (int k = 0; k < 20; ++k) d.press(key::F5);
    EXPECT_EQ(d.console().tones().size(), 12u);
    const std::string prompt = " Press any key to continue . . .";
    for (int k = 0; k < 8; ++k) {
        ASSERT_EQ(d.text(14, 24, 32), prompt) << k;
        d.press('x');
    }
    EXPECT_NE(d.text(14, 24, 32), prompt);
    EXPECT_TRUE(d.on_main_menu("PAYMENT"));
}

TEST(PrinterList, BrokenTableInTheWorkingFolderGivesAnErrorBox) {
    const std::string good = table_bytes(models());
    std::string count_beyond = good;
    count_beyond[4] = 100;  // 100 records in a file that holds 13
    std::string no_terminator = good;
    no_terminator[32 + 3 * 32] = ' ';
    std::vector<testing_support::FixtureRow> one{{{"Epson", "x", "y"}}};
    const std::pair<std::string, std::string> cases[] = {
        {"empty file", ""},
        {"truncated header", good.substr(0, 20)},
        {"header length beyond the file", good.substr(0, 60)},
        {"record count beyond the file", count_beyond},
        {"no descriptor terminator", no_terminator},
        {"no PR_SETUP",
         testing_support::dbf_bytes({{"PR_NAME", 'C', 10}, {"PR_COMPR", 'C', 4}}, one)},
        {"PR_NAME not a character field",
         testing_support::dbf_bytes(
             {{"PR_NAME", 'N', 10}, {"PR_COMPR", 'C', 4}, {"PR_SETUP", 'C', 4}}, one)},
        {"not a table", std::string(600, 'z')},
    };
    for (const auto& [why, bytes] : cases) {
        Driver d;  // the shipped table stays installed: the broken one here comes first
        testing_support::write_file(d.dir() / "PRCODES.DBF", bytes);
        expect_error_box(d, why);
    }
}

// A table or index name that is no file (a folder, a FIFO, a link to /dev/zero)
// is neither waited on nor read without end: a clear box says what it is. With
// a good table the list then opens in name order, the index kept in memory and
// the thing in its place left alone.
TEST(PrinterList, WhatIsNoTableOrIndexFileGivesAClearBox) {
    const std::pair<testing_support::NotAFile, const char*> kinds[] = {
        {testing_support::NotAFile::folder, "is a folder, not a file"},
        {testing_support::NotAFile::fifo, "is a FIFO, not a file"},
        {testing_support::NotAFile::endless_device, "is a device, not a file"},
    };
    for (const auto& [kind, what] : kinds) {
        SCOPED_TRACE(testing_support::not_a_file_name(kind));
        {
            Driver d;
            testing_support::make_not_a_file(d.dir() / "PRCODES.DBF", kind);
            expect_error_box(d, "table", std::string("PRCODES.DBF: ") + what);
        }
        Driver d;
        write_table(d.dir());
        testing_support::make_not_a_file(d.dir() / "PRCODES.NTX", kind);
        bool result = true;
        d.run([&](shell::App& app) {
            caller_setup(app, screen::CursorShape::Normal);
            result = output::CHGPRNTR(app);
            return 0;
        });
        ASSERT_FALSE(d.finished()) << d.error();
        EXPECT_NE(d.row(12).find(std::string("PRCODES.NTX ") + what), std::string::npos)
            << d.row(12);
        EXPECT_NE(d.row(14).find("Press any key to continue"), std::string::npos);
        d.press(' ');
        ASSERT_FALSE(d.finished()) << d.error();
        EXPECT_EQ(window(d).names.front(), kSorted.front());
        d.press(key::Esc);
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.error(), "");
        EXPECT_FALSE(result);
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(d.dir() / "PRCODES.NTX")));
    }
}

TEST(PrinterList, TableWithoutModelsGivesAnErrorBox) {
    Driver d;
    write_table(d.dir(), {});
    Kept before, after;
    bool result = true;
    d.run([&](shell::App& app) {
        caller_setup(app, screen::CursorShape::Normal);
        before = Kept::of(app);
        result = output::CHGPRNTR(app);
        after = Kept::of(app);
        return 0;
    });
    ASSERT_FALSE(d.finished());
    EXPECT_NE(d.row(12).find("PRCODES.DBF"), std::string::npos) << d.row(12);
    d.press(' ');
    ASSERT_TRUE(d.finished());
    EXPECT_FALSE(result);
    EXPECT_FALSE(fs::exists(d.dir() / "PRNTR.MEM"));
    expect_same(before, after);
}

// PRNTR.MEM cannot be written (a folder of that name is in the way): the choice
// holds for this run, a box says so, and all is put back after it.
TEST(PrinterList, PrntrMemThatCannotBeWrittenIsReported) {
    Driver d;
    write_table(d.dir());
    fs::create_directory(d.dir() / "PRNTR.MEM");
    Kept before, after;
    bool result = false;
    d.run([&](shell::App& app) {
        caller_setup(app, screen::CursorShape::Insert);
        before = Kept::of(app);
        result = output::CHGPRNTR(app);
        after = Kept::of(app);
        return 0;
    });
    d.press({'O', key::Enter});
    ASSERT_FALSE(d.finished());
    EXPECT_NE(d.row(12).find("PRNTR.MEM"), std::string::npos) << d.row(12);
    d.press(' ');
    ASSERT_TRUE(d.finished());
    EXPECT_TRUE(result);
    EXPECT_EQ(d.app().state.PRCODE1S, padded("\x1D", kComprWidth));
    EXPECT_TRUE(fs::is_directory(d.dir() / "PRNTR.MEM"));
    expect_same(before, after);
}

TEST(PrinterList, NameIndexBuiltReusedAndRebuilt) {
    Driver d;
    write_table(d.dir());
    const fs::path ntx = d.dir() / "PRCODES.NTX";
    // The list opened again and again in one working folder; between two
    // openings the program waits for a key, and the test changes the files.
    d.run([](shell::App& app) {
        for (;;) {
            output::CHGPRNTR(app);
            if (app.term.wait_raw() == key::Esc) return 0;
        }
    });
    auto shown = [&](std::size_t n) {
        std::vector<std::string> names;
        for (int r = 9; r < 9 + static_cast<int>(n); ++r)
            names.push_back(rtrim(d.text(r, 45, kNameWidth)));
        d.press(key::Esc);  // leaves the list; the program waits between openings
        return names;
    };
    const std::vector<std::string> first_nine(kSorted.begin(), kSorted.begin() + 9);

    EXPECT_EQ(shown(9), first_nine);
    ASSERT_TRUE(fs::exists(ntx)) << "index not built on the first opening";
    const std::string built = testing_support::read_file(ntx);
    EXPECT_FALSE(built.empty());

    d.press(' ');
    EXPECT_EQ(shown(9), first_nine);
    EXPECT_EQ(testing_support::read_file(ntx), built) << "index not reused as it was";

    fs::remove(ntx);
    d.press(' ');
    EXPECT_EQ(shown(9), first_nine);
    ASSERT_TRUE(fs::exists(ntx)) << "deleted index not rebuilt";
    EXPECT_EQ(testing_support::read_file(ntx), built);

    testing_support::write_file(ntx, "not an index at all");
    d.press(' ');
    EXPECT_EQ(shown(9), first_nine);
    EXPECT_EQ(testing_support::read_file(ntx), built) << "unreadable index not rebuilt";

    // The table changes under its old index: the list follows the table.
    write_table(d.dir(), {{"Zeta", "1", "1"}, {"Alpha", "2", "2"}, {"Mu", "3", "3"}});
    d.press(' ');
    EXPECT_EQ(shown(4), (std::vector<std::string>{"Alpha", "Mu", "Zeta", ""}));
    EXPECT_NE(testing_support::read_file(ntx), built) << "stale index kept";

    d.press(key::Esc);
    EXPECT_TRUE(d.finished());
}

}  // namespace
