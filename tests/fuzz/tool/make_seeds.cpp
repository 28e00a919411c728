// Writes the seed corpus of every fuzz harness: make_fuzz_seeds FOLDER gives
// FOLDER/<harness>/seed-<n> for the harnesses of tests/fuzz.
#include <filesystem>
#include <iostream>
#include <string>

#include "fuzz/harnesses.h"
#include "fuzz/seeds.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& h : fuzz::all()) {
        const auto folder = root / std::string(h.name);
        std::filesystem::create_directories(folder);
        int n = 0;
        for (const auto& seed : fuzz::seeds(h.name))
            testing_support::write_file(folder / ("seed-" + std::to_string(n++)), seed);
    }
    return 0;
}
