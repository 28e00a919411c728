/*
 * Offers a DOS-style print queue on top of CUPS, with submit and remove answering in DOS error
 * codes. Requests share one connection, opened on first use and closed by the destructor. my_jobs
 * gives the other methods a fresh list of jobs to work on, while held_ remembers the jobs that
 * hold has stopped, so that release can let those same jobs go.
 */
#include "pc/cups_spooler.h"

#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace platform::pc {

namespace {

constexpr int kConnectTimeoutMs = 2000;

http_t* as_http(void* p) {
    return static_cast<http_t*>(p);
}

// The DOS error code for a file the spooler cannot take.
int file_error(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            // For /a/b.txt the answer is file not found when /a is a directory, otherwise path not
            // found. A bare name has no folder to check and counts as file not found.
            const auto folder = std::filesystem::path(file).parent_path();
            std::error_code ec;
            return folder.empty() || std::filesystem::is_directory(folder, ec) ? kDosFileNotFound
                                                                               : kDosPathNotFound;
        }
        if (errno == ENOTDIR) return kDosPathNotFound;
        return kDosAccessDenied;
    }
    // Folders and devices are refused like unreadable files, since only a regular file can be
    // submitted.
    if (!S_ISREG(st.st_mode) || ::access(file.c_str(), R_OK) != 0) return kDosAccessDenied;
    return kDosOk;
}

int refusal(ipp_status_t status) {
    switch (status) {
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
            return kDosAccessDenied;
        case IPP_STATUS_ERROR_TOO_MANY_JOBS:
            return kDosQueueFull;
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
            return kDosNotReady;
        default:
            return kDosGeneralFailure;
    }
}

}  // namespace

CupsSpooler::~CupsSpooler() {
    if (http_ != nullptr) httpClose(as_http(http_));
}

void* CupsSpooler::connection() {
    if (http_ == nullptr) {
        // A failed attempt leaves http_ null, so the next call tries again.
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             kConnectTimeoutMs, nullptr);
    }
    return http_;
}

bool CupsSpooler::installed() {
    http_t* http = as_http(connection());
    if (http == nullptr) return false;
    ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    // Any answer means a scheduler is there, with or without a default.
    const bool answered = response != nullptr || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    // cupsDoRequest frees the request itself, which leaves only the response to delete.
    ippDelete(response);
    return answered;
}

// With the folder /work, "A.PRN" becomes "/work/A.PRN". The folder is asked for on each call, so a
// change of folder takes effect at the next submit; with no folder the name stays as it is.
std::string CupsSpooler::resolve(const std::string& file) const {
    const std::filesystem::path p(file);
    if (p.is_absolute() || !folder_) return file;
    const auto folder = folder_();
    return folder.empty() ? file : (folder / p).string();
}

int CupsSpooler::submit(const std::string& name) {
    // The job keeps the name it was given; the file is read from where it is.
    const std::string file = resolve(name);
    if (int e = file_error(file); e != kDosOk) return e;
    http_t* http = as_http(connection());
    if (http == nullptr) return kDosNotReady;
    // Null for the name asks CUPS for the default destination; when there is none, the answer is
    // not ready.
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (dest == nullptr) return kDosNotReady;
    cups_option_t* options = nullptr;
    // The raw option makes CUPS pass the file on without its filters, so printer control codes in
    // it reach the printer unchanged.
    int count = cupsAddOption("raw", "true", 0, &options);
    const int id = cupsPrintFile2(http, dest->name, file.c_str(), name.c_str(), count, options);
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    // The reason for a refusal is held by cupsLastError, so it must be read before another request
    // replaces it.
    return id > 0 ? kDosOk : refusal(cupsLastError());
}

std::vector<CupsSpooler::Job> CupsSpooler::my_jobs() {
    std::vector<Job> jobs;
    http_t* http = as_http(connection());
    if (http == nullptr) return jobs;
    cups_job_t* list = nullptr;
    // The 1 limits the list to the current user's jobs, which keeps cancel_all, hold and remove
    // away from other people's. On failure the count is negative, the loop does not run and the
    // result is empty.
    const int n = cupsGetJobs2(http, &list, nullptr, 1, CUPS_WHICHJOBS_ACTIVE);
    for (int i = 0; i < n; ++i) {
        // The texts are copied here because cupsFreeJobs releases the originals; a null becomes an
        // empty text.
        jobs.push_back({list[i].id, list[i].dest ? list[i].dest : "",
                        list[i].title ? list[i].title : "", static_cast<int>(list[i].state)});
    }
    cupsFreeJobs(n, list);
    // The job printing first, then the others in the order they were queued.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        // Pending jobs 12 and 9 with job 15 printing come out as 15, 9, 12.
        const bool ap = a.state == IPP_JSTATE_PROCESSING, bp = b.state == IPP_JSTATE_PROCESSING;
        if (ap != bp) return ap;
        return a.id < b.id;
    });
    return jobs;
}

int CupsSpooler::remove(const std::string& pattern) {
    http_t* http = as_http(connection());
    if (http == nullptr) return kDosNotReady;
    bool any = false;
    for (const auto& job : my_jobs()) {
        // The title is the name given to submit, not the resolved path, so patterns are matched
        // against that name.
        if (!dos_name_matches(pattern, job.title)) continue;
        any = true;
        cupsCancelJob2(http, job.dest.c_str(), job.id, 0);
        // Forgotten here so that release does not later address a cancelled job.
        held_.erase(job.id);
    }
    return any ? kDosOk : kDosFileNotFound;
}

void CupsSpooler::cancel_all() {
    http_t* http = as_http(connection());
    if (http == nullptr) return;
    for (const auto& job : my_jobs()) cupsCancelJob2(http, job.dest.c_str(), job.id, 0);
    held_.clear();
}

void CupsSpooler::job_operation(int op, int id) {
    http_t* http = as_http(connection());
    if (http == nullptr) return;
    ipp_t* request = ippNewRequest(static_cast<ipp_op_t>(op));
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippDelete(cupsDoRequest(http, request, "/jobs/"));
}

void CupsSpooler::hold() {
    for (const auto& job : my_jobs()) {
        // Jobs that are printing or already held are passed over, so release will not free a job
        // that was held by other means.
        if (job.state != IPP_JSTATE_PENDING) continue;
        job_operation(IPP_OP_HOLD_JOB, job.id);
        // IPP numbers its success codes below its errors, so this comparison accepts the successes
        // and only jobs really held are remembered.
        if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) held_.insert(job.id);
    }
}

void CupsSpooler::release() {
    for (int id : held_) job_operation(IPP_OP_RELEASE_JOB, id);
    held_.clear();
}

std::vector<std::string> CupsSpooler::queue() {
    std::vector<std::string> names;
    for (const auto& job : my_jobs()) names.push_back(job.title);
    return names;
}

// The list covers active jobs only, so an aborted job, which CUPS counts as finished, is not in
// the number.
int CupsSpooler::errors() {
    int n = 0;
    for (const auto& job : my_jobs())
        if (job.state == IPP_JSTATE_STOPPED) ++n;
    return n;
}

}  // namespace platform::pc
