#pragma once

#include <functional>
#include <map>

#include "screen/browse.h"
#include "screen/term.h"

namespace screen {

// How a browse answers keys: which key makes which move, what happens to the
// keys that make none, and whether a key typed while the display is still
// being redrawn is acted on once it is complete or lost.
struct BrowseKeys {
    using Move = void (Browse::*)();
    std::map<int, Move> moves;
    std::function<void(int)> other{};  // a key with no move (not Esc or Enter)
    bool keys_typed_during_redraw_count = false;
    MouseMap mouse{};  // what the mouse stands for, as keys
};

// The ten moves every browse has: rows, columns, pages, both ends.
std::map<int, BrowseKeys::Move> standard_browse_moves();

// The key loop of a browse: redraws step by step, a pending key cutting the
// redraw short, waits for a key when nothing is pending, and acts on it, until
// Esc or Enter. Keys are read directly, so hot keys are not served; mouse events
// count as the keys `keys.mouse` makes of them. Returns
// the key that ended the loop.
int browse_keys_loop(Term& term, Browse& browse, const BrowseKeys& keys);

}  // namespace screen
