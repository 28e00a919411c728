#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

// A CUPS scheduler of the test's own: cupsd from the machine, started on a
// loopback port with its configuration, spool and logs in a temporary folder,
// and one raw queue, the default, whose backend appends every job's bytes to
// output(). The calling process's libcups is pointed at it. Needs cupsd and
// lpadmin (Debian's cups-daemon and cups-client); ready() is false, with
// why(), when the scheduler could not be started.
class PrivateScheduler {
  public:
    PrivateScheduler();
    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    std::string server() const;                     // "127.0.0.1:port"
    std::string output() const;                     // the bytes printed so far
    bool wait_for_output(std::size_t bytes) const;  // up to 10 s
    // While stalled, the backend holds a job it is printing without writing it
    // out, as a slow printer does.
    void stall(bool on);
    // Stops and starts the queue's printing (jobs wait while it is stopped).
    bool stop_queue();
    bool start_queue();
    // Queues a file on hold with lp, as a user holds a job outside the program.
    bool submit_held(const std::string& file);
    static constexpr const char* kQueue = "pelverin-test";

  private:
    // Runs a CUPS tool against this scheduler; true when it exits with 0.
    bool run(const std::vector<std::string>& argv);
    TempDir dir_;
    int port_ = 0;
    int pid_ = -1;
    bool ready_ = false;
    std::string why_;
};

}  // namespace testing_support
