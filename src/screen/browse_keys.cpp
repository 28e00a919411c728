#include "screen/browse_keys.h"

#include "screen/keys.h"

namespace screen {

std::map<int, BrowseKeys::Move> standard_browse_moves() {
    return {
        {key::Down, &Browse::down},       {key::Up, &Browse::up},
        {key::Right, &Browse::right},     {key::Left, &Browse::left},
        {key::PgDn, &Browse::page_down},  {key::PgUp, &Browse::page_up},
        {key::Home, &Browse::home},       {key::End, &Browse::end},
        {key::CtrlPgDn, &Browse::bottom}, {key::CtrlPgUp, &Browse::top},
    };
}

int browse_keys_loop(Term& term, Browse& browse, const BrowseKeys& keys) {
    int k = 0;
    while (k != key::Esc && k != key::Enter) {
        k = 0;
        while (!browse.stabilize_step()) {
            if ((k = term.inkey(keys.mouse)) != 0) break;
        }
        if (k == 0) k = term.wait_raw(keys.mouse);
        if (k == key::Esc || k == key::Enter) break;
        // A key typed while the window is redrawn is lost; a step of the wheel
        // is not, so that a fast wheel moves a row a step.
        if (!browse.stable() && !keys.keys_typed_during_redraw_count &&
            !term.last_key_from_mouse())
            continue;
        if (auto move = keys.moves.find(k); move != keys.moves.end()) {
            (browse.*(move->second))();
        } else if (keys.other) {
            keys.other(k);
        }
    }
    return k;
}

}  // namespace screen
