#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

// A fixed set of threads that run one round of jobs after another: the
// threads are started once, not for every round. The calling thread runs
// job 0 of each round itself.
class JobPool {
  public:
    explicit JobPool(std::size_t threads);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    // Runs work(0), ..., work(jobs - 1) at once (jobs at most the threads)
    // and returns when every one has returned.
    void run(std::size_t jobs, const std::function<void(std::size_t)>& work);

  private:
    void serve(std::size_t index);

    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(std::size_t)>* work_ = nullptr;
    std::size_t jobs_ = 0;
    std::size_t round_ = 0;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace cli
