#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "screen/menu.h"
#include "screen/term.h"
#include "shell/app.h"

namespace shell {

// What a screen routine or hot-key action runs. The main menu's screens are
// called with an empty context; a hot key passes the waiting routine's.
using ScreenAction = std::function<void(App&, const screen::HotKeyContext&)>;

// What F1 gives while a routine waits for input.
struct HelpChoice {
    enum class Kind {
        NoHelp,   // the "No Help Available on this screen !" box
        Tone,     // the tone only, nothing drawn
        KeyList,  // the main menu's key-assignment screen
        Text,     // a scrolling text topic
    };
    Kind kind = Kind::NoHelp;
    // The topic, for Text: its lines are put together when it is first shown.
    std::span<const std::string_view> (*lines)() = nullptr;
};

// What the key of a hot-key screen does while that screen is open.
enum class WhileOpen {
    Again,    // the key opens it once more, over itself
    Ignored,  // the key runs nothing: the screen is not opened over itself
    Plain,    // the key is no hot key, but an ordinary key of the screen's waits
};

// A main-menu item: its text (as wide as the others) and the message under the
// menu while the bar is on it. The menu puts it in its place.
struct MenuEntry {
    std::string_view text;
    std::string_view message;
};

// One screen of the program: the routine's name (as its frame gives it), its
// main-menu item, the hot key that opens it, what it runs and its help. A menu
// item without an action is the one that ends the program.
struct ScreenRow {
    std::string_view routine{};
    std::optional<MenuEntry> item{};
    int hot_key = 0;  // 0: no hot key
    WhileOpen while_open = WhileOpen::Again;
    // Again: how many may be open over each other (0: no limit). One more only
    // sounds the tone: a held key would otherwise nest them until the stack
    // gives out.
    int most_open = 0;
    ScreenAction run{};
    HelpChoice help{};
};

using ScreenTable = std::vector<ScreenRow>;

// The row of a routine (names compared exactly), or nullptr.
const ScreenRow* find_screen(const ScreenTable& table, std::string_view routine);
ScreenRow* find_screen(ScreenTable& table, std::string_view routine);

// Binds every hot key of the table, in the table's order. While a hot key's
// screen is open its key does what the row's `while_open` (and `most_open`)
// says; the binding is back when the screen returns, however it returns.
void bind_hot_keys(App& app, const ScreenTable& table);

}  // namespace shell
