// Any key sequence leaves the program standing: long runs of random keys through
// the whole program (main menu, payment screen, viewer, output menus, printer
// list) with no fault, no escaped exception and a screen that still answers.
#include "support/random_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "support/driver.h"

namespace {

TEST(RandomKeys, TheProgramNeverFaultsAndKeepsAnswering) {
    const auto pool = testing_support::random_key_pool();
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Esc at the main menu ends the program; most of the time keep going instead.
        std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
        int runs = 0, keys_sent = 0;
        bool reached_results = false;
        while (keys_sent < 2500) {
            testing_support::Driver d;
            std::filesystem::copy_file(
                std::filesystem::path(PELVERIN_SOURCE_DIR) / "data/PRCODES.DBF",
                d.dir() / "PRCODES.DBF");
            d.run_program();
            ++runs;
            while (!d.finished() && keys_sent < 2500) {
                d.press(pool[pick(rng)]);
                ++keys_sent;
                if (d.row(5).find("Loan Data") != std::string::npos) reached_results = true;
                ASSERT_TRUE(d.error().empty()) << d.error();
            }
            if (d.finished()) {
                EXPECT_EQ(d.result(), 0);
                EXPECT_TRUE(d.error().empty()) << d.error();
            }
        }
        EXPECT_GT(runs, 1);
        // The walk went past the entry form, so the later screens had keys too.
        EXPECT_TRUE(reached_results);
    }
}

}  // namespace
