// Any key sequence leaves the program standing: walks of random keys through
// the whole program (main menu, every calculator, the viewer, output menus, the
// printer list), each ended on purpose by a user who presses Esc until the
// program is gone. Whatever the keys were, that must end it with status 0: a
// fault, an escaped exception, a screen that stops coming back to a key wait,
// or one that Esc cannot leave fails the walk, and so does a file left open.
// The sanitizer build runs the same walks for leaks and undefined behaviour.
#include "support/random_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "support/driver.h"
#include "support/main_menu_layout.h"

namespace {

namespace fs = std::filesystem;
using screen::key::Down;
using screen::key::Enter;
using screen::key::Esc;

// Keys of one walk, and the most keys quitting may take from wherever the walk
// left the program (each Esc leaves one screen, box or prompt; seeds 1 to 50
// needed 10 at most).
constexpr int kWalkKeys = 200;
constexpr int kQuitKeys = 40;

std::size_t open_files() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

std::string shown(const testing_support::Driver& d) {
    std::string text;
    for (int r = 0; r < 25; ++r) text += d.row(r) + "\n";
    return text;
}

// One walk: the program from its start, `item` of the main menu opened (the
// payment calculator with a loan entered, so that its result menu, the
// schedule, its viewer and the output menus get keys too), random keys, then Esc
// until the program ends.
void walk(std::mt19937& rng, const std::vector<int>& pool, int item) {
    testing_support::Driver d;
    fs::copy_file(fs::path(PELVERIN_SOURCE_DIR) / "data/PRCODES.DBF", d.dir() / "PRCODES.DBF");
    d.run_program();
    const auto& menu = testing_support::main_menu();
    for (int i = 1; i < item; ++i) d.press(Down);
    d.press(Enter);
    if (menu.routines.at(item - 1) == "PAYMENT") {
        d.fill({"100000", "8", "360"});
        d.press(Enter);
        d.press('Y');
        ASSERT_EQ(d.text(5, 35, 9), "Loan Data") << shown(d);
    }
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int k = 0; k < kWalkKeys && !d.finished(); ++k) {
        d.press(pool[pick(rng)]);
        ASSERT_TRUE(d.error().empty()) << d.error();
    }
    // The user quits: Esc after Esc, and now and then a plain answer where a
    // screen insists on one (the drop-in worksheet asks for its starting period
    // again until it lies within the term, which 0 always does).
    for (int k = 1; k <= kQuitKeys && !d.finished(); ++k) {
        if (k % 8 == 0)
            d.press({screen::key::CtrlY, '0', Enter});
        else
            d.press(Esc);
    }
    ASSERT_TRUE(d.finished()) << kQuitKeys << " keys of a user quitting did not end the program; "
                              << "it shows\n"
                              << shown(d);
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.error().empty()) << d.error();
    EXPECT_TRUE(d.report().empty()) << d.report();
}

TEST(RandomKeys, EveryWalkEndsWhenTheUserQuits) {
    const auto pool = testing_support::random_key_pool();
    const int items = static_cast<int>(testing_support::main_menu().screen_rows().size());
    ASSERT_GT(items, 0);
    const std::size_t files_before = open_files();
    // Seeds 1 to 50 all pass; these few run every time.
    for (unsigned seed : {1u, 5u, 10u, 23u, 37u}) {
        std::mt19937 rng(seed);
        // Two walks from every calculator of the menu.
        for (int w = 0; w < 2 * items; ++w) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", walk " + std::to_string(w));
            walk(rng, pool, 1 + w % items);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(open_files(), files_before);
}

}  // namespace
