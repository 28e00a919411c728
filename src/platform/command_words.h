#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a command text into words: blanks separate, '...' and "..." keep their
// content (blanks included) as part of a word. No shell is involved.
std::vector<std::string> split_command_words(std::string_view text);

// True when `name` is an executable file: `name` itself when it contains a "/",
// otherwise searched in the folders of PATH (an empty entry is the current
// folder; no PATH at all is /bin:/usr/bin).
bool command_on_path(const std::string& name);

}  // namespace platform
