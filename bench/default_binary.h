#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

// The program a benchmark runs when none is named: $PELVERIN_BINARY, else the
// pelverin built next to the benchmark (../pelverin).
inline std::string default_binary(const char* argv0) {
    if (const char* env = std::getenv("PELVERIN_BINARY"); env != nullptr && *env != '\0')
        return env;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv0);
    dir = dir.substr(0, dir.rfind('/') + 1);
    return dir + "../pelverin";
}
