// Every fuzz harness over its seeds and over the regression files of the faults
// fuzzing found (tests/fuzz/regressions/<harness>/), so that what was fixed
// stays fixed in every build, plain and sanitized. A fault aborts the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/harnesses.h"
#include "fuzz/seeds.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void run(fuzz::Harness harness, const std::string& bytes) {
    harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(FuzzCorpus, EveryHarnessTakesItsSeedsAndRegressions) {
    const fs::path regressions = fs::path(PELVERIN_SOURCE_DIR) / "tests/fuzz/regressions";
    for (const auto& h : fuzz::all()) {
        SCOPED_TRACE(std::string(h.name));
        const auto seeds = fuzz::seeds(h.name);
        EXPECT_FALSE(seeds.empty());
        for (const auto& seed : seeds) run(h.run, seed);
        run(h.run, "");
        std::error_code ec;
        for (const auto& file : fs::directory_iterator(regressions / h.name, ec))
            run(h.run, testing_support::read_file(file.path()));
    }
}

}  // namespace
