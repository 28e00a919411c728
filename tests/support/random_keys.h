#pragma once

#include <vector>

#include "screen/keys.h"

namespace testing_support {

// The keys a random walk through the program presses: every movement, editing
// and ending key, the hot keys, answers and digits, Enter more often than the
// rest (so that the walk gets past the forms).
inline std::vector<int> random_key_pool() {
    namespace key = screen::key;
    std::vector<int> keys{key::Up,      key::Down,     key::Left,
                          key::Right,   key::Home,     key::End,
                          key::PgUp,    key::PgDn,     key::CtrlHome,
                          key::CtrlEnd, key::CtrlPgUp, key::CtrlPgDn,
                          key::Enter,   key::Enter,    key::Enter,
                          key::Tab,     key::ShiftTab, key::Backspace,
                          key::Del,     key::Ins,      key::CtrlY,
                          key::CtrlU,   key::CtrlLeft, key::CtrlRight,
                          key::F1,      key::F2,       key::F5,
                          key::F10,     key::F3,       key::Esc,
                          'y',          'n',           'Y',
                          'N',          '.',           '-',
                          ' ',          'p',           'P'};
    for (char c = '0'; c <= '9'; ++c) keys.push_back(c);
    for (char c = 'A'; c <= 'Z'; c += 3) keys.push_back(c);
    return keys;
}

}  // namespace testing_support
