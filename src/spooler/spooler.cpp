#include "spooler/spooler.h"

#include <cctype>
#include <utility>

namespace spooler {

namespace {

bool same_letter(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
}

bool part_matches(std::string_view pattern, std::string_view part) {
    std::size_t j = 0;
    for (char p : pattern) {
        // A star accepts the rest at once, so pattern characters after it are not compared: "A*B"
        // matches "AXC".
        if (p == '*') return true;
        if (p == '?') {
            if (j < part.size()) ++j;  // one character, or the blank past the end
            continue;
        }
        if (j >= part.size() || !same_letter(p, part[j])) return false;
        ++j;
    }
    return j == part.size();
}

std::pair<std::string_view, std::string_view> split(std::string_view name) {
    const auto dot = name.rfind('.');
    // Without a dot the extension is empty, so "*.*" matches "README" while "*" alone does not
    // match "A.TXT".
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string_view base_name(std::string_view path) {
    const auto cut = path.find_last_of("/\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool dos_name_matches(std::string_view pattern, std::string_view name) {
    const auto [pname, pext] = split(base_name(pattern));
    const auto [nname, next] = split(base_name(name));
    return part_matches(pname, nname) && part_matches(pext, next);
}

}  // namespace spooler
