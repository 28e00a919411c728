// The batch's threads: every round runs each of its jobs once, on threads of
// their own, and returns only when all of them have.
#include "cli/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(JobPool, EveryJobOfEveryRoundRunsOnceBeforeTheRoundReturns) {
    for (std::size_t threads : {1u, 3u, 8u}) {
        cli::JobPool pool(threads);
        for (int round = 0; round < 200; ++round) {
            const std::size_t jobs = 1 + static_cast<std::size_t>(round) % threads;
            std::vector<int> runs(threads, 0);
            std::vector<std::thread::id> ids(threads);
            pool.run(jobs, [&](std::size_t job) {
                if (round % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++runs[job];
                ids[job] = std::this_thread::get_id();
            });
            for (std::size_t job = 0; job < threads; ++job)
                ASSERT_EQ(runs[job], job < jobs ? 1 : 0) << threads << " threads, round " << round;
            ASSERT_EQ(std::set<std::thread::id>(ids.begin(), ids.begin() + static_cast<long>(jobs)).size(),
                      jobs);
            ASSERT_EQ(ids[0], std::this_thread::get_id());
        }
    }
}

}  // namespace
