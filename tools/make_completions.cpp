// Writes the shell completions of the program's command line into a folder:
// `make_completions DIR` makes DIR/pelverin (bash), DIR/_pelverin (zsh) and
// DIR/pelverin.fish, from the same declarations the parser reads.
#include <fstream>
#include <iostream>
#include <string>

#include "cli/completions.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_completions DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, const char*> files[] = {
        {"bash", "/pelverin"}, {"zsh", "/_pelverin"}, {"fish", "/pelverin.fish"}};
    for (const auto& [shell, name] : files) {
        std::ofstream out(dir + name, std::ios::binary | std::ios::trunc);
        out << cli::completion_script(shell);
        out.close();
        if (!out) {
            std::cerr << "make_completions: cannot write " << dir << name << "\n";
            return 1;
        }
    }
    return 0;
}
