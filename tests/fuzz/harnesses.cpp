/*
 * Pairs each harness with its name, and aborts with a message when a rule breaks.
 */
#include "fuzz/harnesses.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

std::span<const Named> all() {
    // Static, because the returned span points into the array without owning it.
    static constexpr std::array<Named, 8> kAll{{
        {"dbf", dbf},
        {"name_index", name_index},
        {"mem", mem},
        {"keys", keys},
        {"fields", fields},
        {"picture", picture},
        {"money", money},
        {"batch_input", batch_input},
    }};
    return kAll;
}

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
