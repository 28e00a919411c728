#pragma once

#include <string>
#include <string_view>

namespace cli {

// The completion script of `shell` ("bash", "zsh" or "fish"; "" for any
// other) for the program's subcommands, their options and the words of
// --format, --compound and the like, made from the same declarations the
// parser reads, so that it never drifts from them. Installed as
// share/bash-completion/completions/pelverin, share/zsh/site-functions/
// _pelverin (vendor-completions under /usr) and share/fish/
// vendor_completions.d/pelverin.fish (packaging/packaging.cmake).
std::string completion_script(std::string_view shell);

}  // namespace cli
