// The long soak (`make soak`, under ASan and UBSan; not part of `make test`): a
// million random keys, hot keys included, over the whole program as it is wired
// for real, through the headless driver, while the file calls fail at random
// (a full disk, an I/O error) and the data files are damaged or are no files at
// all. Reports the faults (run-time fault boxes, escaped exceptions, a program
// that stops answering, temporaries left behind) and the peak memory.
//
//   PELVERIN_SOAK_KEYS    keys to send (1000000)
//   PELVERIN_SOAK_SEED    the walk's seed (1)
//   PELVERIN_SOAK_FAULTS  chance that a file call fails (0.05)
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/lpt1.h"
#include "platform/mem_file.h"
#include "support/driver.h"
#include "support/random_keys.h"

namespace {

namespace fs = std::filesystem;

double setting(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtod(v, nullptr) : fallback;
}

// A working folder as a user may leave it: mostly sound, sometimes with a
// damaged or missing saved choice, a damaged index, or something that is no
// file where a data file belongs.
void furnish(const fs::path& dir, std::mt19937& rng) {
    const fs::path table = fs::path(PELVERIN_SOURCE_DIR) / "data/PRCODES.DBF";
    std::error_code ec;
    fs::copy_file(table, dir / "PRCODES.DBF", ec);
    std::string error;
    const std::string good_mem =
        platform::encode_mem({{"PRCODE1S", "\x1B\x0F"}, {"PRCODE1R", "\x1B@"}}, &error);
    switch (rng() % 12) {
        case 0:
            testing_support::write_file(dir / "PRNTR.MEM",
                                        good_mem.substr(0, rng() % good_mem.size()));
            break;
        case 1:
            testing_support::write_file(dir / "PRNTR.MEM", std::string(rng() % 300, '\x07'));
            break;
        case 2:
            testing_support::write_file(dir / "PRNTR.MEM", good_mem);
            break;
        case 3:
            testing_support::write_file(dir / "PRCODES.NTX", "not an index");
            break;
        case 4:
            fs::create_directory(dir / "PRCODES.NTX", ec);
            break;
        case 5:
            ::mkfifo((dir / "PRCODES.NTX").c_str(), 0644);
            break;
        case 6:
            fs::create_symlink("/dev/zero", dir / "PRNTR.MEM", ec);
            break;
        case 7: {
            const std::string bytes = testing_support::read_file(table);
            testing_support::write_file(dir / "PRCODES.DBF", bytes.substr(0, rng() % bytes.size()));
            break;
        }
        default:
            break;
    }
}

// Temporaries of the atomic writes left in the folder: each is a fault.
int temporaries_in(const fs::path& dir) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && name.front() == '.' && name.substr(name.size() - 4) == ".tmp") ++n;
    }
    return n;
}

TEST(Soak, RandomKeysOverTheWholeProgramWithFileFaults) {
    const long target = static_cast<long>(setting("PELVERIN_SOAK_KEYS", 1'000'000));
    const auto seed = static_cast<unsigned>(setting("PELVERIN_SOAK_SEED", 1));
    const double chance = setting("PELVERIN_SOAK_FAULTS", 0.05);
    const auto pool = testing_support::random_key_pool();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);

    // The file calls fail at random, ENOSPC or EIO; the hook runs on the
    // program's thread.
    std::mutex fault_mutex;
    std::mt19937 fault_rng(seed * 7919u);
    std::bernoulli_distribution fails(chance);
    long injected = 0, calls = 0;
    platform::FileFaultsScope faults([&](platform::FileCall) {
        std::lock_guard lock(fault_mutex);
        ++calls;
        if (!fails(fault_rng)) return 0;
        ++injected;
        return fault_rng() % 2 ? ENOSPC : EIO;
    });

    const auto started = std::chrono::steady_clock::now();
    long keys = 0, runs = 0, faults_seen = 0, results = 0;
    std::map<std::string, long> keys_in;  // keys pressed while each routine ran
    std::vector<std::string> reports;
    auto fault = [&](std::string what) {
        ++faults_seen;
        if (reports.size() < 10) reports.push_back(std::move(what));
    };
    while (keys < target && !::testing::Test::HasFailure()) {
        testing_support::Driver d;
        furnish(d.dir(), rng);
        d.run_program();
        ++runs;
        while (!d.finished() && keys < target) {
            // Now and then the printer is busy, then ready again.
            if (rng() % 500 == 0)
                d.printer().status_value =
                    d.printer().status_value == 144 ? platform::kPrinterStatusBusy : 144;
            d.printer().printed.clear();
            d.press(pool[pick(rng)]);
            ++keys;
            if (d.row(5).find("Loan Data") != std::string::npos) ++results;
            // The program waits for the next key: its routine frames hold still.
            for (const auto& frame : d.term().frames()) ++keys_in[frame.name];
            if (!d.error().empty()) fault("escaped exception: " + d.error());
            if (::testing::Test::HasFailure()) {
                fault("the program stopped answering after key " + std::to_string(keys));
                break;
            }
        }
        if (d.finished() && d.result() != 0)
            fault("exit " + std::to_string(d.result()) + ": " + d.report());
        if (const int left = temporaries_in(d.dir()); left > 0)
            fault(std::to_string(left) + " temporary file(s) left behind");
        if (::testing::Test::HasFailure()) break;
    }

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "soak: %ld keys in %ld runs, %.0f s (%.0f keys/s); %ld of them on a loan's results\n",
        keys, runs, seconds, static_cast<double>(keys) / seconds, results);
    std::printf("soak: %ld of %ld file calls failed on purpose (chance %.3f)\n", injected, calls,
                chance);
    std::printf("soak: %ld faults; peak memory %.1f MiB\n", faults_seen,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::string reached;
    for (const auto& [name, n] : keys_in) reached += " " + name + " " + std::to_string(n);
    std::printf("soak: keys by routine:%s\n", reached.c_str());
    for (const auto& r : reports) std::printf("soak fault: %s\n", r.c_str());
    EXPECT_EQ(faults_seen, 0);
    EXPECT_GE(keys, target);
    EXPECT_GT(injected, 0);
}

}  // namespace
