#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "spooler/cups_library.h"
#include "spooler/spooler.h"

namespace spooler {

// The spooler answered by this machine's CUPS scheduler (the one libcups finds:
// CUPS_SERVER, client.conf or the local socket). libcups is opened on first
// use; without it, or when no IPP scheduler answers, the spooler is not
// installed. Files go to the default destination (LPDEST and PRINTER choose
// it, as for lp) as raw jobs named by the file name given; the queue is this
// user's unfinished jobs.
//
// Holding holds this user's waiting jobs and the one printing (where the
// scheduler lets it), and every file sent while held is queued held;
// releasing releases just the jobs this spooler held, never one held by other
// means. Jobs still held when the spooler goes are released then, so that no
// run leaves its jobs held for good.
class CupsSpooler : public Spooler {
  public:
    // Relative file names are taken in `folder` (the process's current folder
    // when it gives nothing). `library`: the libcups to open.
    explicit CupsSpooler(std::function<std::filesystem::path()> folder = {},
                         std::string library = cups::kLibrary)
        : folder_(std::move(folder)), library_(std::move(library)) {}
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
    // The connection to the scheduler, opened on first use; nullptr when
    // libcups is missing or no scheduler takes the connection.
    cups::Http* connection();
    std::vector<Job> my_jobs();
    // Holds or releases one job; true when the scheduler did it.
    bool job_operation(int op, int id);

    std::string resolve(const std::string& file) const;

    std::function<std::filesystem::path()> folder_;
    std::string library_;
    const cups::Api* api_ = nullptr;
    cups::Http* http_ = nullptr;
    bool holding_ = false;
    std::set<int> held_;
};

}  // namespace spooler
