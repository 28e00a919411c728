/*
 * Joins paragraph tables into one list of views that point at the string literals, and supplies
 * blank padding lines.
 */
#include "shell/help_paragraphs.h"

namespace shell::help {

Lines blanks(std::size_t n) {
    return Lines(kBlanks).first(n);
}

std::vector<std::string_view> join(std::initializer_list<Lines> parts) {
    std::vector<std::string_view> lines;
    for (Lines part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

}  // namespace shell::help
