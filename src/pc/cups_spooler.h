#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "pc/spooler.h"

namespace platform::pc {

// The spooler answered by this machine's CUPS scheduler (the one libcups finds:
// CUPS_SERVER, client.conf or the local socket). It is installed when a
// scheduler answers. Files go to the default destination (LPDEST and PRINTER
// choose it, as for lp) as raw jobs named by the file name given; the queue is
// this user's unfinished jobs. Holding holds this user's waiting jobs, and
// releasing releases just those, never a job held by other means.
class CupsSpooler : public Spooler {
  public:
    // Relative file names are taken in `folder` (the process's current folder
    // when it gives nothing).
    explicit CupsSpooler(std::function<std::filesystem::path()> folder = {})
        : folder_(std::move(folder)) {}
    ~CupsSpooler() override;
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    bool installed() override;
    int submit(const std::string& file) override;
    int remove(const std::string& pattern) override;
    void cancel_all() override;
    void hold() override;
    void release() override;
    std::vector<std::string> queue() override;
    int errors() override;

  private:
    struct Job {
        int id;
        std::string dest;
        std::string title;
        int state;
    };
    // The connection to the scheduler, opened on first use; nullptr when none answers.
    void* connection();
    std::vector<Job> my_jobs();
    void job_operation(int op, int id);

    std::string resolve(const std::string& file) const;

    std::function<std::filesystem::path()> folder_;
    void* http_ = nullptr;
    std::set<int> held_;
};

}  // namespace platform::pc
