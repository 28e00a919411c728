/*
 * Runs a light-bar menu over a Term: it draws the items, then loops on wait_key until a key, a
 * letter or a click settles the choice. `cur` holds the highlighted item, counted from 1, and is
 * kept apart from `choice`, which is set here only before a hot key runs and on return. The bar
 * moves by redrawing the old item in the standard colour and the new one in the enhanced colour,
 * so unshow needs the old `cur` before it changes.
 */
#include "screen/menu.h"

#include <cctype>

#include "screen/keys.h"

namespace screen {

namespace {

// Gives 0 for an empty or all-blank text, which matches no key the menu looks up. The cast keeps
// toupper defined for code-page-437 bytes above 127, which are negative where char is signed.
int first_letter(const std::string& text) {
    for (char c : text)
        if (c != ' ') return std::toupper(static_cast<unsigned char>(c));
    return 0;
}

}  // namespace

int menu_to(Term& term, const std::vector<MenuItem>& items, int& choice, std::string_view var) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return choice = 0;
    int cur = (choice >= 1 && choice <= n) ? choice : 1;
    const Settings& set = term.settings();
    const auto& colours = term.colours();

    for (const auto& item : items) term.say(item.row, item.col, item.text, colours.standard);

    // Column where the message currently on the message row starts, and its length.
    int shown_col = -1, shown_len = 0;
    auto show = [&](int k) {
        const auto& item = items[static_cast<std::size_t>(k - 1)];
        term.say(item.row, item.col, item.text, term.colours().enhanced);
        if (set.message_row >= 0) {
            // The old message is wiped over its own length first, since a shorter one, or none,
            // would leave its tail on the row.
            if (shown_len > 0)
                term.screen().fill(set.message_row, shown_col, set.message_row,
                                   shown_col + shown_len - 1, ' ', term.colours().standard);
            shown_len = 0;
            if (!item.message.empty()) {
                int len = static_cast<int>(item.message.size());
                // Centred, a message of 21 characters starts at (79 - 21) / 2 = 29 and ends at
                // column 49.
                shown_col = set.message_center ? (79 - len) / 2 : 0;
                if (shown_col < 0) shown_col = 0;
                term.say(set.message_row, shown_col, item.message, term.colours().standard);
                shown_len = len;
            }
        }
        // Drawing leaves the cursor after the item or the message, so it is put back on the item's
        // first cell.
        term.set_cursor(item.row, item.col);
    };
    auto unshow = [&](int k) {
        const auto& item = items[static_cast<std::size_t>(k - 1)];
        term.say(item.row, item.col, item.text, term.colours().standard);
    };

    // A click on an item puts the bar there and chooses it, as its Enter.
    auto click = [&](const MouseEvent& e) {
        if (e.kind != MouseEvent::Kind::Press) return 0;
        for (int k = 1; k <= n; ++k) {
            const auto& item = items[static_cast<std::size_t>(k - 1)];
            if (!hits(e, item.row, item.col, static_cast<int>(item.text.size()))) continue;
            if (k != cur) {
                unshow(cur);
                cur = k;
                show(cur);
            }
            // This Enter is handled like a typed one, so a hot key bound to Enter would take it
            // first.
            return static_cast<int>(key::Enter);
        }
        return 0;
    };

    show(cur);
    for (;;) {
        int key = term.wait_key(
            var, [&] { choice = cur; },
            [&] {
                // The action may have changed `choice`; a value outside 1 to n is ignored and the
                // bar stays on `cur`.
                if (choice >= 1 && choice <= n && choice != cur) {
                    unshow(cur);
                    cur = choice;
                }
                show(cur);
            },
            click);
        int next = cur;
        switch (key) {
            case key::Up:
            case key::Left:
                next = cur > 1 ? cur - 1 : (set.wrap ? n : cur);
                break;
            case key::Down:
            case key::Right:
                next = cur < n ? cur + 1 : (set.wrap ? 1 : cur);
                break;
            case key::Home:
                next = 1;
                break;
            case key::End:
                next = n;
                break;
            case key::Enter:
            case key::PgUp:
            case key::PgDn:
                return choice = cur;
            case key::Esc:
                return choice = 0;
            default:
                // The range leaves out the function keys (F1 is 28, F2 is -1), the blank and
                // ShiftTab (271), and keeps toupper within the values it accepts.
                if (key > 32 && key < 256) {
                    int letter = std::toupper(key);
                    for (int k = 1; k <= n; ++k) {
                        if (first_letter(items[static_cast<std::size_t>(k - 1)].text) == letter) {
                            if (k != cur) {
                                unshow(cur);
                                show(k);
                            }
                            return choice = k;
                        }
                    }
                }
                continue;
        }
        if (next != cur) {
            unshow(cur);
            cur = next;
            show(cur);
        }
    }
}

}  // namespace screen
