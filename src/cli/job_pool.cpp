/*
 * Hands rounds of jobs to waiting threads: run() publishes a round under the mutex, does job 0
 * itself, then waits until the workers have counted running_ down to zero.
 */
#include "cli/job_pool.h"

namespace cli {

JobPool::JobPool(std::size_t threads) {
    for (std::size_t i = 1; i < threads; ++i) threads_.emplace_back([this, i] { serve(i); });
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void JobPool::run(std::size_t jobs, const std::function<void(std::size_t)>& work) {
    if (jobs == 0) return;
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        jobs_ = jobs;
        running_ = jobs - 1;
        ++round_;
    }
    if (jobs > 1) start_.notify_all();
    work(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    work_ = nullptr;
}

void JobPool::serve(std::size_t index) {
    std::size_t seen = 0;
    for (;;) {
        const std::function<void(std::size_t)>* work = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Comparing rounds lets a worker that was not yet waiting when start_ was notified
            // still find the new round.
            start_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            // A worker without a job this round is not counted in running_, so it must not count
            // down.
            if (index >= jobs_) continue;
            work = work_;
        }
        (*work)(index);
        std::lock_guard lock(mutex_);
        if (--running_ == 0) done_.notify_one();
    }
}

}  // namespace cli
