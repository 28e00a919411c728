/*
 * Turns the spooler's DOS-style calls into requests to a CUPS scheduler, over one connection
 * opened on demand and kept for later calls. Submitting checks the file first and then prints it
 * to the default destination, while listing, removing, counting errors and holding start from a
 * fresh list of the user's active jobs. The set of held ids links hold, submit and release: the
 * first two add to it, and release, which the destructor also runs, works through it and empties
 * it.
 */
#include "spooler/cups_spooler.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace spooler {

namespace {

constexpr int kConnectTimeoutMs = 2000;

// The DOS error code for a file the spooler cannot take.
int file_error(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            // A missing "A.TXT" has no parent folder in its name and gives file not found; a
            // missing "x/A.TXT" gives that too if x is a folder, else path not found.
            const auto folder = std::filesystem::path(file).parent_path();
            std::error_code ec;
            return folder.empty() || std::filesystem::is_directory(folder, ec) ? kDosFileNotFound
                                                                               : kDosPathNotFound;
        }
        // ENOTDIR means that a part of the path before the last names something other than a
        // folder.
        if (errno == ENOTDIR) return kDosPathNotFound;
        return kDosAccessDenied;
    }
    // Folders, devices and pipes exist but cannot be queued, so they are refused like a file
    // without read permission.
    if (!S_ISREG(st.st_mode) || ::access(file.c_str(), R_OK) != 0) return kDosAccessDenied;
    return kDosOk;
}

int refusal(int status) {
    switch (status) {
        case cups::kStatusForbidden:
        case cups::kStatusNotAuthorized:
        case cups::kStatusNotAuthenticated:
            return kDosAccessDenied;
        case cups::kStatusTooManyJobs:
            return kDosQueueFull;
        case cups::kStatusNotAcceptingJobs:
        case cups::kStatusNotFound:
        case cups::kStatusServiceUnavailable:
            return kDosNotReady;
        default:
            return kDosGeneralFailure;
    }
}

}  // namespace

// Releasing comes first because it sends its requests over the connection closed below. A non-null
// http_ implies that api_ is set, since connection() needs the table to connect.
CupsSpooler::~CupsSpooler() {
    release();
    if (http_ != nullptr) api_->httpClose(http_);
}

cups::Http* CupsSpooler::connection() {
    if (api_ == nullptr) api_ = cups::open(library_);
    if (api_ != nullptr && http_ == nullptr) {
        // A failed connect leaves http_ null, so the next call tries again and can wait up to the
        // 2000 ms timeout once more.
        http_ = api_->httpConnect2(api_->cupsServer(), api_->ippPort(), nullptr, AF_UNSPEC,
                                   api_->cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
    }
    return http_;
}

bool CupsSpooler::installed() {
    cups::Http* http = connection();
    if (http == nullptr) return false;
    // Only an IPP answer counts, with or without a default destination: an HTTP
    // error page (a web server's 404 on the port) is no scheduler.
    cups::Ipp* response = api_->cupsDoRequest(http, api_->ippNewRequest(cups::kOpGetDefault), "/");
    if (response == nullptr) return false;
    // cupsDoRequest has already freed the request, so only the response is left to delete.
    api_->ippDelete(response);
    return true;
}

std::string CupsSpooler::resolve(const std::string& file) const {
    const std::filesystem::path p(file);
    if (p.is_absolute() || !folder_) return file;
    const auto folder = folder_();
    // A relative name stays as it is when folder_ gives an empty path, and then the process's
    // current folder applies.
    return folder.empty() ? file : (folder / p).string();
}

int CupsSpooler::submit(const std::string& name) {
    // The job keeps the name it was given; the file is read from where it is.
    const std::string file = resolve(name);
    if (int e = file_error(file); e != kDosOk) return e;
    cups::Http* http = connection();
    if (http == nullptr) return kDosNotReady;
    // A null name asks CUPS for the user's default destination.
    cups::Dest* dest = api_->cupsGetNamedDest(http, nullptr, nullptr);
    if (dest == nullptr) return kDosNotReady;
    cups::Option* options = nullptr;
    int count = api_->cupsAddOption("raw", "true", 0, &options);
    // Sent while held: the job waits on hold until the release.
    if (holding_) count = api_->cupsAddOption("job-hold-until", "indefinite", count, &options);
    const int id =
        api_->cupsPrintFile2(http, dest->name, file.c_str(), name.c_str(), count, options);
    api_->cupsFreeOptions(count, options);
    api_->cupsFreeDests(1, dest);
    // Job ids start at 1 and a failed print gives 0, with the cause left in cupsLastError.
    if (id <= 0) return refusal(api_->cupsLastError());
    if (holding_) held_.insert(id);
    return kDosOk;
}

std::vector<CupsSpooler::Job> CupsSpooler::my_jobs() {
    std::vector<Job> jobs;
    cups::Http* http = connection();
    if (http == nullptr) return jobs;
    cups::Job* list = nullptr;
    // The null name covers all destinations, and the 1 after it limits the list to this user's
    // jobs. On failure the count is not positive, so the loop is skipped and the result is empty.
    const int n = api_->cupsGetJobs2(http, &list, nullptr, 1, cups::kWhichJobsActive);
    for (int i = 0; i < n; ++i) {
        // CUPS may leave a string null, which std::string cannot be built from, and the copies
        // must outlive cupsFreeJobs.
        jobs.push_back({list[i].id, list[i].dest ? list[i].dest : "",
                        list[i].title ? list[i].title : "", list[i].state});
    }
    api_->cupsFreeJobs(n, list);
    // The job printing first, then the others in the order they were queued.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        // Pending jobs 7 and 5 with job 9 printing come out as 9, 5, 7.
        const bool ap = a.state == cups::kJobProcessing, bp = b.state == cups::kJobProcessing;
        if (ap != bp) return ap;
        return a.id < b.id;
    });
    return jobs;
}

int CupsSpooler::remove(const std::string& pattern) {
    cups::Http* http = connection();
    if (http == nullptr) return kDosNotReady;
    bool any = false;
    for (const auto& job : my_jobs()) {
        if (!dos_name_matches(pattern, job.title)) continue;
        any = true;
        api_->cupsCancelJob2(http, job.dest.c_str(), job.id, 0);
        // Forgetting the id keeps a later release from sending a request for a cancelled job.
        held_.erase(job.id);
    }
    return any ? kDosOk : kDosFileNotFound;
}

void CupsSpooler::cancel_all() {
    cups::Http* http = connection();
    if (http == nullptr) return;
    for (const auto& job : my_jobs()) api_->cupsCancelJob2(http, job.dest.c_str(), job.id, 0);
    held_.clear();
}

bool CupsSpooler::job_operation(int op, int id) {
    cups::Http* http = connection();
    if (http == nullptr) return false;
    cups::Ipp* request = api_->ippNewRequest(op);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
    api_->ippAddString(request, cups::kTagOperation, cups::kTagUri, "job-uri", nullptr,
                       uri.c_str());
    api_->ippAddString(request, cups::kTagOperation, cups::kTagName, "requesting-user-name",
                       nullptr, api_->cupsUser());
    cups::Ipp* response = api_->cupsDoRequest(http, request, "/jobs/");
    // A scheduler that refuses still sends a response, so the status must be checked as well;
    // ippDelete accepts null.
    const bool done = response != nullptr && api_->cupsLastError() <= cups::kStatusOkLast;
    api_->ippDelete(response);
    return done;
}

void CupsSpooler::hold() {
    if (connection() == nullptr) return;
    // Set only once a connection exists; from here submit sends new files held.
    holding_ = true;
    for (const auto& job : my_jobs()) {
        // Jobs already on hold are passed over, so one held by other means never enters held_ and
        // release leaves it alone.
        if (job.state != cups::kJobPending && job.state != cups::kJobProcessing) continue;
        if (job_operation(cups::kOpHoldJob, job.id)) held_.insert(job.id);
    }
}

void CupsSpooler::release() {
    holding_ = false;
    for (int id : held_) job_operation(cups::kOpReleaseJob, id);
    held_.clear();
}

std::vector<std::string> CupsSpooler::queue() {
    std::vector<std::string> names;
    for (const auto& job : my_jobs()) names.push_back(job.title);
    return names;
}

int CupsSpooler::errors() {
    int n = 0;
    for (const auto& job : my_jobs())
        if (job.state == cups::kJobStopped) ++n;
    return n;
}

}  // namespace spooler
