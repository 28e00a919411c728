#include "shell/toolkit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "screen/cp437.h"
#include "screen/field.h"
#include "screen/guards.h"
#include "screen/term.h"

namespace shell {

using screen::CursorShape;

namespace {

// The framed BLKYEL box of RDY and WRTMSG, rows 10 to 13 around a text centred on
// row 11; only their shadows' columns differ.
void question_box(App& app, std::string_view text, int shadow_left, int shadow_right) {
    auto& t = app.term;
    const int c = CENTER(text), n = static_cast<int>(text.size());
    SHADOWBOX(app, 11, shadow_left, 14, shadow_right);
    t.set_colour(app.colours.BLKYEL);
    t.clear(10, c - 5, 13, c + n + 5);
    t.double_box(10, c - 5, 13, c + n + 5);
    t.say(11, c, text);
}

// The widest line an error box holds, and the most lines it grows to. The box
// is blank from column 3 to 72 and its lines are centred on the screen, so a
// line of 67 runs from column 6 to 72; a longer one would run past the box.
constexpr std::size_t kErrorWidth = 67;
constexpr std::size_t kErrorLines = 8;

// A message as the lines of an error box: broken at each newline, and at the
// last blank that keeps a line within the box (a word longer than a line, such
// as a long path, is broken after its last "/" that fits, else cut). Whatever would need more lines than the box takes ends in "...".
std::vector<std::string> message_lines(std::string_view message) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= message.size()) {
        const std::size_t nl = message.find('\n', start);
        std::string_view rest = message.substr(
            start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        do {
            std::size_t cut = rest.size();
            if (cut > kErrorWidth) {
                cut = rest.rfind(' ', kErrorWidth);
                if (cut == std::string_view::npos || cut == 0) {
                    const std::size_t slash = rest.rfind('/', kErrorWidth - 1);
                    cut = slash != std::string_view::npos && slash > 0 ? slash + 1 : kErrorWidth;
                }
            }
            lines.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        } while (!rest.empty());
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    if (lines.size() > kErrorLines) {
        lines.resize(kErrorLines);
        std::string& last = lines.back();
        last = last.substr(0, kErrorWidth - 3) + "...";
    }
    return lines;
}

}  // namespace

int CENTER(std::string_view text) {
    return (80 - static_cast<int>(text.size())) / 2;
}

void ANYHEAD(App& app, std::string_view title, std::string_view legend) {
    auto& t = app.term;
    t.set_colour(app.colours.MNORMAL);
    t.cls();
    t.say(1, 0, app.today().to_string());
    t.say(1, CENTER(kProductTitle), kProductTitle);
    t.say(1, 72, kReleaseLabel);
    t.say(2, 0, std::string(80, '\xC4'));
    t.set_colour(app.colours.BLKYEL);
    t.say(3, CENTER(title), title);
    t.set_colour(app.colours.MNORMAL);
    t.single_box(23, 0, 23, 79);
    if (legend == "F1") {
        t.say_colour(24, 1, "F1=HELP", "GR+/R");
        t.say_colour(24, 33, "F5=CHG PRINTER", "GR+/R");
        t.say_colour(24, 72, "ESC=QUIT", "GR+/R");
    } else if (legend == "F2") {
        t.say(24, 1, "F2=OTHER HELP");
        t.say_colour(24, 33, "F5=CHG PRINTER", "GR+/R");
        t.say(24, 72, "ESC=QUIT");
    } else {
        t.clear(24, 0, 24, 79);
        t.set_cursor(24, 0);
    }
}

void SHADOWBOX(App& app, int top, int left, int bottom, int right, std::string_view) {
    auto& scr = app.term.screen();
    const int r0 = top + 1, c0 = left + 1;
    const int r1 = std::min(bottom + 1, 24), c1 = std::min(right + 1, 79);
    if (r0 > r1 || c0 > c1) return;
    auto cells = scr.read_rect(r0, c0, r1, c1);
    for (auto& cell : cells) cell.attr = kShadowAttr;
    scr.write_rect(r0, c0, r1, c1, cells);
}

void ERRMESS(App& app, std::string_view message, int) {
    screen::Routine routine(app.term, "ERRMESS");
    auto& t = app.term;
    // The box uses the one save slot for the screen it covers; what a caller had
    // saved there (a "please wait" notice keeps the caller's screen in it) is
    // put back afterwards instead of being lost.
    screen::SavedScreen saved(t, screen::SavedScreen::Slot::keep);
    screen::CursorFor hidden(t, CursorShape::None, CursorShape::Normal);
    // A message too long for the box's line goes on in the blank row under it,
    // and a longer one grows the box upwards, so that no cause is cut off.
    const auto lines = message_lines(message);
    const int extra = std::max(0, static_cast<int>(lines.size()) - 2);
    SHADOWBOX(app, 12 - extra, 4, 15, 73);
    t.set_colour(app.colours.MMESS1);
    t.clear(11 - extra, 3, 14, 72);
    for (std::size_t i = 0; i < lines.size(); ++i)
        t.say(12 - extra + static_cast<int>(i), CENTER(lines[i]), lines[i]);
    t.say(14, 24, " Press any key to continue . . .");
    t.set_colour(app.colours.MNORMAL);
    t.wait_key();
}

std::string RDY(App& app, std::string_view prompt) {
    screen::Routine routine(app.term, "RDY");
    auto& t = app.term;
    std::string answer = "Y";
    const int c = CENTER(prompt), n = static_cast<int>(prompt.size());
    question_box(app, prompt, c - 3, c + n + 8);
    std::vector<screen::Field> form;
    screen::place(
        t, form, 11, c + n + 1, "answer", &answer, "@!",
        [&] { return answer == "Y" || answer == "N"; }, "W+/N,W/R");
    t.set_colour(app.colours.MNORMAL);
    screen::read_form(t, form);
    return answer;
}

void GIVEBOX(App& app, int top, int left, int bottom, int right, std::string_view colour) {
    auto& t = app.term;
    SHADOWBOX(app, top + 1, left + 1, bottom + 1, right + 1);
    t.set_colour(colour);
    t.clear(top, left, bottom, right);
    t.double_box(top, left, bottom, right);
}

void MESS(App& app, std::string_view message, int row) {
    auto& t = app.term;
    const int c = CENTER(message), n = static_cast<int>(message.size());
    // The screen it covers stays in the save slot for the caller to restore.
    t.save_screen();
    {
        screen::CursorFor hidden(t, CursorShape::None, CursorShape::Normal);
        SHADOWBOX(app, row, c - 3, row + 2, c + n + 8);
        t.set_colour(app.colours.BLKYEL);
        t.clear(row - 1, c - 5, row + 1, c + n + 5);
        t.double_box(row - 1, c - 5, row + 1, c + n + 5);
        t.say(row, c, message);
    }
    t.set_colour(app.colours.MNORMAL);
    // The notice stands while work runs that waits for no key, and the screen
    // reaches the terminal only at key waits otherwise.
    t.present();
}

void WRTMSG(App& app, std::string_view message) {
    auto& t = app.term;
    const int c = CENTER(message), n = static_cast<int>(message.size());
    question_box(app, message, c - 4, c + n + 6);
    t.set_colour(app.colours.MNORMAL);
    t.present();  // as MESS: nothing waits for a key after it
}

}  // namespace shell
