/*
 * Drives entry forms through simulated key presses and checks the cursor, the screen and the
 * variables behind the fields. A test form runs inside Driver::run: it places its fields, each
 * tied to a variable by pointer, and then read_form edits them until a key ends the form. The
 * tests press keys from outside and look at the state between presses, so a value counts as stored
 * only once it reaches the variable. Form covers movement, checks, colours and hot keys over
 * several fields, while OneField isolates what typing does within a single one.
 */
#include "screen/field.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/dates.h"
#include "support/driver.h"

namespace {

using testing_support::ymd;
using values::Date;

namespace key = screen::key;
using testing_support::Driver;
using values::Date;

constexpr std::uint8_t kUnselected = 0x71;     // B/W, the fifth pair of the form's colours
constexpr std::uint8_t kSelected = 0x4E;       // GR+/R, the enhanced pair
constexpr std::uint8_t kOwnUnselected = 0x0F;  // "W+/N,W/R" given to the name field
constexpr std::uint8_t kOwnSelected = 0x47;

// A form of four fields at rows 5 to 8, column 30: an amount that may not exceed
// 99999999, a rate below 99.6, an upper-case name in its own colours and a date.
struct Form;

struct FormOptions {
    bool confirm_name = false;  // confirm mode on while the name field is placed
    bool pause_before = false;  // a key wait between placing and editing
    // Runs once the form's colours are set and before the fields are placed, so hot keys bound
    // here are ready when editing starts. May be left empty.
    std::function<void(shell::App&, Form&)> setup;
};

// The fields and the lambdas hold pointers into this object, so it must stay where it was built
// while the form is running.
struct Form {
    Driver d;
    double amount = 500;
    double rate = 12.5;
    std::string name = "hello   ";
    Date when = ymd(2026, 12, 22);
    // Stays -1 until read_form returns, then holds the key that ended the form.
    int result = -1;

    explicit Form(FormOptions o = {}) {
        d.run([this, o](shell::App& app) {
            auto& t = app.term;
            t.set_colour("W/B,GR+/R,,,B/W");
            if (o.setup) o.setup(app, *this);
            screen::Routine routine(t, "FORM");
            // The routine name and the line number set by at() reach hot-key actions in their
            // context; the hot-key test expects exactly "FORM" and 7.
            routine.at(7);
            std::vector<screen::Field> form;
            // The check reads the variable itself, not the typed text. The new value therefore has
            // to be in amount while the check runs, and the old one has to be back after a
            // refusal.
            screen::place(t, form, 5, 30, "amount", &amount, "999999999",
                          [this] { return amount <= 99999999; });
            screen::place(t, form, 6, 30, "rate", &rate, "99.99", [this] { return rate < 99.6; });
            // Confirm mode is read when a field is placed and kept with it. It is switched off
            // again before the date is placed and before read_form starts, so only the name field
            // can have it.
            t.settings().confirm = o.confirm_name;
            screen::place(t, form, 7, 30, "name", &name, "@!", {}, "W+/N,W/R");
            t.settings().confirm = false;
            screen::place(t, form, 8, 30, "when", &when);
            // The key that ends this wait is used up here and does not reach the first field.
            if (o.pause_before) t.wait_key();
            result = screen::read_form(t, form);
            return result;
        });
    }
    // The field the cursor is in (0 to 3).
    int field() const { return d.screen().cursor_row() - 5; }
};

struct NavCase {
    const char* name;
    std::vector<int> keys;
    int field;    // where the cursor is, when the form goes on
    int end_key;  // the key that ended the form, 0 while it goes on
};

class FormKeys : public ::testing::TestWithParam<NavCase> {};

TEST_P(FormKeys, MoveAndEndAsDefined) {
    const auto& c = GetParam();
    Form f;
    // Nothing is typed, so the fields keep starting values that pass their checks, and movement is
    // tested alone.
    for (int k : c.keys) f.d.press(k);
    if (c.end_key) {
        ASSERT_TRUE(f.d.finished());
        EXPECT_EQ(f.result, c.end_key);
    } else {
        ASSERT_FALSE(f.d.finished());
        EXPECT_EQ(f.field(), c.field);
        // A field is entered at its first column, whichever direction the cursor came from.
        EXPECT_EQ(f.d.screen().cursor_col(), 30);
    }
}

// Down and Tab stop at the last field, while Enter there ends the form: three Downs lead from
// field 0 to 3, and a further Down and Tab change nothing. Code 23 is Ctrl+W. For cases that end
// the form the field number is not checked.
INSTANTIATE_TEST_SUITE_P(
    Keys, FormKeys,
    ::testing::Values(
        NavCase{"StartsOnTheFirst", {}, 0, 0}, NavCase{"EnterNext", {key::Enter}, 1, 0},
        NavCase{"DownNext", {key::Down}, 1, 0}, NavCase{"TabNext", {key::Tab}, 1, 0},
        NavCase{"UpBack", {key::Enter, key::Enter, key::Up}, 1, 0},
        NavCase{"ShiftTabBack", {key::Down, key::ShiftTab}, 0, 0},
        NavCase{"UpOnTheFirstStays", {key::Up, key::ShiftTab}, 0, 0},
        NavCase{"DownOnTheLastStays", {key::Down, key::Down, key::Down, key::Down, key::Tab}, 3, 0},
        NavCase{"EnterOnTheLastEnds", {key::Down, key::Down, key::Down, key::Enter}, 0, key::Enter},
        NavCase{"PgUpEnds", {key::Down, key::PgUp}, 0, key::PgUp},
        NavCase{"PgDnEnds", {key::PgDn}, 0, key::PgDn},
        NavCase{"CtrlWEnds", {key::Enter, 23}, 0, 23},
        NavCase{"EscEnds", {key::Enter, key::Esc}, 0, key::Esc}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Form, AFieldIsStoredWhenLeftAndEscDropsOnlyTheCurrentEdit) {
    Form f;
    f.d.type("123");
    EXPECT_EQ(f.amount, 500);  // not yet left
    f.d.press(key::Enter);
    EXPECT_EQ(f.amount, 123);
    f.d.type("3");
    f.d.press(key::Up);  // leaving backwards stores too
    EXPECT_EQ(f.rate, 3);
    // Goes back to the rate, now 3, so the 7 typed next is a second edit, and Esc has to return to
    // 3 rather than to the original 12.5.
    f.d.press(key::Down);
    f.d.type("7");
    f.d.press(key::Esc);
    ASSERT_TRUE(f.d.finished());
    EXPECT_EQ(f.rate, 3);
    EXPECT_EQ(f.amount, 123);
    // The dropped field shows its value again, unselected.
    EXPECT_EQ(f.d.text(6, 30, 5), " 3.00");
    EXPECT_EQ(f.d.attr(6, 30), kUnselected);
}

TEST(Form, AFieldTypedFullMovesOn) {
    Form f;
    f.d.press({key::Enter, key::Enter});
    // The name is eight characters long, so the eighth letter fills the field and moves on to the
    // date without Enter.
    f.d.type("abcdefgh");
    EXPECT_EQ(f.field(), 3);
    EXPECT_EQ(f.name, "ABCDEFGH");
}

TEST(Form, ConfirmModeWhenPlacedKeepsAFullFieldUntilEnter) {
    FormOptions o;
    o.confirm_name = true;
    Form f(o);
    f.d.press({key::Enter, key::Enter});
    f.d.type("abcdefgh");
    EXPECT_EQ(f.field(), 2);
    EXPECT_EQ(f.name, "hello   ");
    f.d.press(key::Enter);
    EXPECT_EQ(f.field(), 3);
    EXPECT_EQ(f.name, "ABCDEFGH");
    // Confirm mode was off when the other fields were placed.
    f.d.press(key::Up);
    // The Up before this went from the date to the name; these two go on through the rate to the
    // amount.
    f.d.press({key::Up, key::Up});
    f.d.type("987654");
    f.d.press(key::Enter);
    // Four digits fill "99.99", as the point is stepped over. With confirm mode off that stores
    // 12.34 and moves on to field 2.
    f.d.type("1234");
    EXPECT_EQ(f.field(), 2);
    EXPECT_EQ(f.rate, 12.34);
}

TEST(Form, AFailedCheckKeepsTheCursorSilentlyAndStoresNothing) {
    Form f;
    // Nine digits fill the picture, which would normally move on, but 123456789 is above 99999999.
    f.d.type("123456789");  // typed full, but over the limit
    EXPECT_EQ(f.field(), 0);
    EXPECT_EQ(f.amount, 500);
    EXPECT_EQ(f.d.text(5, 30, 9), "123456789");  // what was typed stays to be mended
    f.d.press(key::Enter);
    f.d.press(key::Down);
    f.d.press(key::PgDn);
    EXPECT_FALSE(f.d.finished());
    EXPECT_EQ(f.field(), 0);
    EXPECT_EQ(f.amount, 500);
    EXPECT_TRUE(f.d.console().tones().empty());
    // The refused digits are still in the field, so the cursor goes to the start and the rest is
    // cleared before a new number is typed.
    f.d.press({key::Home, key::CtrlY});
    f.d.type("42");
    f.d.press(key::Enter);
    EXPECT_EQ(f.field(), 1);
    EXPECT_EQ(f.amount, 42);
    // Four characters do not fill the five-wide field, so it is the Up that tries to leave and is
    // refused: 99.7 is not below 99.6.
    f.d.type("99.7");
    f.d.press(key::Up);
    EXPECT_EQ(f.field(), 1);
    EXPECT_EQ(f.rate, 12.5);
    // Esc still leaves, and the refused value is not kept.
    f.d.press(key::Esc);
    ASSERT_TRUE(f.d.finished());
    EXPECT_EQ(f.rate, 12.5);
}

TEST(Form, AnImpossibleDateKeepsTheCursorAValidOneIsStored) {
    Form f;
    f.d.press({key::Enter, key::Enter, key::Enter});
    // Eight digits fill the date, the slashes being stepped over. 2023 is not a leap year, so the
    // full field neither stores the date nor ends the form.
    f.d.type("02292023");
    EXPECT_FALSE(f.d.finished());
    EXPECT_EQ(f.field(), 3);
    EXPECT_EQ(f.when, ymd(2026, 12, 22));
    f.d.press(key::Enter);
    EXPECT_EQ(f.field(), 3);
    f.d.press(key::Home);
    f.d.type("02292024");  // typed full on the last field ends the form
    ASSERT_TRUE(f.d.finished());
    EXPECT_EQ(f.when, ymd(2024, 2, 29));
    EXPECT_EQ(f.d.text(8, 30, 10), "02/29/2024");
}

// Dates past 12/31/2999 are refused like impossible ones, so that no schedule
// built from an entered date runs past four-digit years.
TEST(Form, ADatePastTheYear2999IsRefused) {
    FormOptions o;
    // The action does nothing, so a change in the date after F1 could come only from storing the
    // edit before the hot key.
    o.setup = [](shell::App& app, Form&) { app.term.bind(key::F1, [](const auto&) {}); };
    Form f(o);
    f.d.press({key::Enter, key::Enter, key::Enter});
    f.d.type("01013000");
    EXPECT_FALSE(f.d.finished());
    EXPECT_EQ(f.field(), 3);
    f.d.press(key::F1);  // a hot key stores the edit first: not this one
    EXPECT_EQ(f.when, ymd(2026, 12, 22));
    f.d.press(key::Enter);
    EXPECT_EQ(f.field(), 3);
    f.d.press(key::Home);
    // A real calendar date, refused only for its year; 12/31/2999 below is the last one accepted.
    f.d.type("12319999");
    EXPECT_FALSE(f.d.finished());
    f.d.press(key::Home);
    f.d.type("12312999");
    ASSERT_TRUE(f.d.finished());
    EXPECT_EQ(f.when, ymd(2999, 12, 31));
}

TEST(Form, ABlankedDateIsTheEmptyDate) {
    Form f;
    // CtrlY at the start clears the digits and leaves the slashes of the picture. Leaving the
    // field like this is allowed and stores an empty date, unlike an impossible one.
    f.d.press({key::Enter, key::Enter, key::Enter, key::CtrlY});
    EXPECT_EQ(f.d.text(8, 30, 10), "  /  /    ");
    f.d.press(key::Enter);
    ASSERT_TRUE(f.d.finished());
    EXPECT_TRUE(f.when.empty());
}

TEST(Form, FieldsShowUnselectedWhenPlacedAndSelectedWhileEdited) {
    FormOptions o;
    o.pause_before = true;
    Form f(o);
    // The colour covers the full width of the picture, not just the text: nine places for the
    // amount give columns 30 to 38, although 500 takes up three.
    EXPECT_TRUE(f.d.attrs_are(5, 30, 5, 38, kUnselected));
    EXPECT_TRUE(f.d.attrs_are(6, 30, 6, 34, kUnselected));
    EXPECT_TRUE(f.d.attrs_are(7, 30, 7, 37, kOwnUnselected));
    EXPECT_TRUE(f.d.attrs_are(8, 30, 8, 39, kUnselected));
    EXPECT_EQ(f.d.text(5, 30, 9), "      500");
    EXPECT_EQ(f.d.text(6, 30, 5), "12.50");
    EXPECT_EQ(f.d.text(7, 30, 8), "HELLO   ");
    EXPECT_EQ(f.d.text(8, 30, 10), "12/22/2026");
    EXPECT_EQ(f.d.attr(5, 29), 0x07);  // nothing drawn around them

    f.d.press('z');  // ends the pause; editing starts
    EXPECT_TRUE(f.d.attrs_are(5, 30, 5, 38, kSelected));
    EXPECT_TRUE(f.d.attrs_are(6, 30, 6, 34, kUnselected));
    f.d.press({key::Enter, key::Enter});
    EXPECT_TRUE(f.d.attrs_are(5, 30, 5, 38, kUnselected));
    EXPECT_TRUE(f.d.attrs_are(7, 30, 7, 37, kOwnSelected));
    f.d.press(key::Enter);
    EXPECT_TRUE(f.d.attrs_are(7, 30, 7, 37, kOwnUnselected));
    EXPECT_TRUE(f.d.attrs_are(8, 30, 8, 39, kSelected));
}

// A hot-key action that records what it sees and, as the real ones do, draws
// over the screen and puts back what it covered.
struct Seen {
    std::vector<screen::HotKeyContext> contexts;
    std::vector<double> amounts;
    std::vector<std::string> names;
};

// The action keeps a reference to seen, so the Seen object must outlive the form; the test
// declares it first.
FormOptions recording(Seen& seen) {
    FormOptions o;
    o.setup = [&seen](shell::App& app, Form& form) {
        app.term.bind(key::F2, [&seen, &app, &form](const screen::HotKeyContext& ctx) {
            seen.contexts.push_back(ctx);
            seen.amounts.push_back(form.amount);
            seen.names.push_back(form.name);
            // The action clears the whole screen, so the form relies on this snapshot to get its
            // fields back.
            auto before = app.term.screen().snapshot();
            app.term.cls();
            app.term.say(0, 0, "HOT KEY");
            app.term.screen().put_back(before);
        });
    };
    return o;
}

TEST(Form, AHotKeyStoresTheEditFirstAndTheEntryGoesOnWhereItWas) {
    Seen seen;
    Form f(recording(seen));
    f.d.type("77");
    f.d.press(key::F2);
    ASSERT_EQ(seen.contexts.size(), 1u);
    EXPECT_EQ(seen.contexts[0].routine, "FORM");
    EXPECT_EQ(seen.contexts[0].line, 7);
    EXPECT_EQ(seen.contexts[0].var, "amount");
    EXPECT_EQ(seen.amounts[0], 77);
    EXPECT_EQ(f.field(), 0);
    // Two digits were typed from column 30, so the cursor is back at column 32 and the next 7
    // makes 777 instead of starting a new number.
    EXPECT_EQ(f.d.screen().cursor_col(), 32);
    EXPECT_TRUE(f.d.attrs_are(5, 30, 5, 38, kSelected));
    f.d.type("7");
    f.d.press(key::Enter);
    EXPECT_EQ(f.amount, 777);

    // Passes over the rate to the name. Typing ab over HELLO gives ABLLO, which the hot key
    // stores; the c typed after it lands on the third letter and gives ABCLO.
    f.d.press(key::Enter);
    f.d.type("ab");
    f.d.press(key::F2);
    EXPECT_EQ(seen.contexts.back().var, "name");
    EXPECT_EQ(seen.names.back(), "ABLLO   ");
    f.d.type("c");
    f.d.press(key::Enter);
    EXPECT_EQ(f.name, "ABCLO   ");
}

// The hot key first stores the typed 4, then its action sets 31. The field has to be read again
// from the variable afterwards, or the Enter would write the old 4 back over it.
TEST(Form, AHotKeyThatChangesTheVariableIsShownAfterIt) {
    FormOptions o;
    o.setup = [](shell::App& app, Form& form) {
        app.term.bind(key::F5, [&form](const screen::HotKeyContext&) { form.amount = 31; });
    };
    Form f(o);
    f.d.type("4");
    f.d.press(key::F5);
    EXPECT_EQ(f.d.text(5, 30, 9), "       31");
    f.d.press(key::Enter);
    EXPECT_EQ(f.amount, 31);
}

// One field alone: typing into it and ending with Enter (or by filling it).
template <class T>
struct OneField {
    Driver d;
    T value;
    OneField(T start, std::string picture) : value(std::move(start)) {
        d.run([this, picture](shell::App& app) {
            std::vector<screen::Field> form;
            screen::place(app.term, form, 10, 10, "value", &value, picture);
            return screen::read_form(app.term, form);
        });
    }
};

struct NumberCase {
    const char* picture;
    double start;
    const char* keys;  // '\r' is Enter, '\x04' Right
    double want;
};

class NumberEntry : public ::testing::TestWithParam<NumberCase> {};

// The first character typed into a number clears the old one: 8 typed over 12.50 gives 8, not
// 82.50.
TEST_P(NumberEntry, TypingReplacesTheNumber) {
    const auto& c = GetParam();
    OneField<double> f(c.start, c.picture);
    f.d.type(c.keys);
    ASSERT_TRUE(f.d.finished()) << c.picture << " " << c.keys;
    EXPECT_DOUBLE_EQ(f.value, c.want) << c.picture << " " << c.keys;
}

// Cases without '\r' end by filling the field: 1234 in "99.99" gives 12.34, and in "999.99" the
// typed point jumps to the decimals, so 1.25 fills it. Moving the cursor first turns the clearing
// off: Right and then 9 changes 12.50 to 19.50. With an empty picture a point and a minus sign are
// still accepted.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberEntry,
    ::testing::Values(
        NumberCase{"999999999", 0, "100000\r", 100000},
        NumberCase{"999999999", 500, "100000\r", 100000}, NumberCase{"999999999", 500, "\r", 500},
        NumberCase{"99.99", 0, "8\r", 8}, NumberCase{"99.99", 12.5, "8\r", 8},
        NumberCase{"99.99", 12.5, "8.5\r", 8.5}, NumberCase{"99.99", 12.5, "10\r", 10},
        NumberCase{"99.99", 12.5, ".5\r", 0.5}, NumberCase{"99.99", 12.5, "1234", 12.34},
        NumberCase{"99.99", 12.5,
                   "\x04"
                   "9\r",
                   19.5},
        NumberCase{"999.99", 0, "1.25", 1.25}, NumberCase{"99,999,999.99", 0, "1234.5\r", 1234.5},
        NumberCase{"999,999,999", 0, "250000\r", 250000}, NumberCase{"9999", 30, "7\r", 7},
        NumberCase{"", 12.5, "8.5\r", 8.5}, NumberCase{"", 12.5, "-3\r", -3}));

struct EditCase {
    const char* name;
    const char* picture;
    std::vector<int> keys;
    const char* want;
};

class TextEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextEditing, EditingKeys) {
    const auto& c = GetParam();
    OneField<std::string> f("HELLO   ", c.picture);
    for (int k : c.keys) f.d.press(k);
    // Ends the form for every case, so the lists hold only the editing keys and must not end it
    // themselves.
    f.d.press(key::Enter);
    ASSERT_TRUE(f.d.finished());
    EXPECT_EQ(f.value, c.want);
}

// Text is overtyped in place, and the first key does not clear it as it does in a number. The
// value stays eight characters long: deleting pulls the rest left and adds a blank at the end,
// while an insert pushes a trailing blank out, so J before "HELLO   " gives "JHELLO  ". End goes
// just behind the last letter, where X makes HELLOX and Backspace removes the O.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextEditing,
    ::testing::Values(
        EditCase{"TypingOvertypes", "", {'J'}, "JELLO   "},
        EditCase{"EndGoesPastTheText", "", {key::End, 'X'}, "HELLOX  "},
        EditCase{"HomeGoesToTheStart", "", {key::Right, key::Right, key::Home, 'J'}, "JELLO   "},
        EditCase{"RightMoves", "", {key::Right, key::Right, 'Y'}, "HEYLO   "},
        EditCase{"LeftMoves", "", {key::Right, key::Right, key::Left, 'Y'}, "HYLLO   "},
        EditCase{"LeftAtTheStartStays", "", {key::Left, 'Y'}, "YELLO   "},
        EditCase{"BackspaceDeletesTheOneBefore", "", {key::End, key::Backspace}, "HELL    "},
        EditCase{"BackspaceAtTheStartDoesNothing", "", {key::Backspace}, "HELLO   "},
        EditCase{"DelDeletesUnderTheCursor", "", {key::Right, key::Del}, "HLLO    "},
        EditCase{"CtrlYClearsToTheEnd", "", {key::Right, key::CtrlY}, "H       "},
        EditCase{"InsInserts", "", {key::Ins, 'J'}, "JHELLO  "},
        EditCase{"UpperCasePicture", "@!", {'a', 'b', key::Right, 'z'}, "ABLZO   "}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
