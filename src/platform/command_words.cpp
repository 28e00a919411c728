/*
 * Turns a command text into an argument list and tells whether a command name can be run from
 * here. Neither part keeps state: the PATH search looks at the environment and the disk anew at
 * each call, so its answer holds for that moment.
 */
#include "platform/command_words.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string> split_command_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                // Inside quotes the other quote sign is plain text: "it's" gives the word it's.
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            // Set by the quote itself, so that "" gives an empty word instead of nothing.
            in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(std::move(word));
    return words;
}

bool command_on_path(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return is_executable_file(name);
    const char* env = std::getenv("PATH");
    const std::string path = env != nullptr ? env : "/bin:/usr/bin";
    std::size_t start = 0;
    // The <= lets an empty last entry count: with "/bin:" the second round starts at 5, the size,
    // and searches the current folder.
    while (start <= path.size()) {
        auto end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string folder = path.substr(start, end - start);
        if (folder.empty()) folder = ".";
        if (is_executable_file(folder + "/" + name)) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace platform
