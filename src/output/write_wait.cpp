/*
 * Covers the screen with a notice while a write waits: begin saves the screen and the cursor,
 * cancel looks for Esc, and end puts both back in the reverse order.
 */
#include "output/write_wait.h"

#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace output {

std::string waiting_notice(const std::string& name) {
    return "Waiting for " + name + " to be read . . . Press ESC to cancel";
}

void ScreenWriteWait::begin(const std::string& target) {
    auto& t = app_.term;
    covered_.emplace(t, screen::SavedScreen::Slot::keep);
    cursor_.emplace(t);
    const auto slash = target.rfind('/');
    shell::MESS(app_, waiting_notice(slash == std::string::npos ? target : target.substr(slash + 1)),
                11);
}

bool ScreenWriteWait::cancel() {
    auto& t = app_.term;
    // Keys before Esc are read and dropped; keys after it are left unread.
    for (int k = t.inkey(); k != 0; k = t.inkey())
        if (k == screen::key::Esc) return true;
    return false;
}

void ScreenWriteWait::end() {
    cursor_.reset();
    covered_.reset();
}

}  // namespace output
