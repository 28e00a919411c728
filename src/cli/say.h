#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace cli {

// `text` safe to show on a terminal: valid UTF-8 as it is, but each byte of
// an invalid sequence, of a control character and a backslash written as
// \xNN (a backslash as \\).
std::string escaped(std::string_view text);

// "pelverin COMMAND", or "pelverin" for COMMAND "": who speaks on io.err.
std::string speaker(std::string_view command);

// Says "pelverin COMMAND: MESSAGE" on io.err (COMMAND "" for the program
// itself), in the command line's one style: the message escaped, and
// starting lower case as the parser's own do ("cannot create ...").
void say(const Io& io, std::string_view command, std::string_view message);

// "cannot write to standard output", and its cause when the system gave one
// (`error`, an errno value; 0 for none): ": Broken pipe".
std::string cannot_write_standard_output(int error);

// "; did you mean 'payment'?" for a `word` close to one of `candidates`
// (the only one it begins, or one or two edits away from a word long enough
// for that; dashes before either count for nothing), or "".
std::string did_you_mean(std::string word, const std::vector<std::string>& candidates);

}  // namespace cli
