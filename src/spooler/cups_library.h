#pragma once

#include <ctime>
#include <string>

// libcups, opened with dlopen when the spooler first needs it, so that the
// program starts without it and its own long chain of libraries. Only the few
// entry points the spooler uses are declared, by their C signatures, with the
// IPP numbers they take (RFC 8011 and the CUPS extensions).
namespace spooler::cups {

struct Http;       // http_t
struct Ipp;        // ipp_t
struct Option;     // cups_option_t
struct Attribute;  // ipp_attribute_t

// cups_dest_t, of which only the name is read.
struct Dest {
    char* name;
    char* instance;
    int is_default;
    int num_options;
    Option* options;
};

// cups_job_t.
struct Job {
    int id;
    char* dest;
    char* title;
    char* user;
    char* format;
    int state;  // ipp_jstate_t
    int size;
    int priority;
    std::time_t completed_time;
    std::time_t creation_time;
    std::time_t processing_time;
};

// Job states.
constexpr int kJobPending = 3, kJobHeld = 4, kJobProcessing = 5, kJobStopped = 6;
// Operations.
constexpr int kOpHoldJob = 0x000C, kOpReleaseJob = 0x000D, kOpGetDefault = 0x4001;
// Attribute groups and value tags.
constexpr int kTagOperation = 0x01, kTagName = 0x42, kTagUri = 0x45;
// Status codes: the successful ones end here; the errors the spooler tells apart.
constexpr int kStatusOkLast = 0x00FF;
constexpr int kStatusForbidden = 0x0401, kStatusNotAuthenticated = 0x0402,
              kStatusNotAuthorized = 0x0403, kStatusNotFound = 0x0406,
              kStatusServiceUnavailable = 0x0502, kStatusNotAcceptingJobs = 0x0506,
              kStatusTooManyJobs = 0x050B;
// cupsGetJobs2's choice of jobs: those not yet finished.
constexpr int kWhichJobsActive = 0;

struct Api {
    Http* (*httpConnect2)(const char* host, int port, void* addrlist, int family, int encryption,
                          int blocking, int msec, int* cancel);
    void (*httpClose)(Http* http);
    const char* (*cupsServer)();
    int (*ippPort)();
    int (*cupsEncryption)();
    const char* (*cupsUser)();
    int (*cupsLastError)();
    Ipp* (*ippNewRequest)(int op);
    Attribute* (*ippAddString)(Ipp* ipp, int group, int value_tag, const char* name,
                               const char* language, const char* value);
    Ipp* (*cupsDoRequest)(Http* http, Ipp* request, const char* resource);
    void (*ippDelete)(Ipp* ipp);
    Dest* (*cupsGetNamedDest)(Http* http, const char* name, const char* instance);
    void (*cupsFreeDests)(int num_dests, Dest* dests);
    int (*cupsAddOption)(const char* name, const char* value, int num_options, Option** options);
    void (*cupsFreeOptions)(int num_options, Option* options);
    int (*cupsPrintFile2)(Http* http, const char* name, const char* filename, const char* title,
                          int num_options, Option* options);
    int (*cupsGetJobs2)(Http* http, Job** jobs, const char* name, int myjobs, int whichjobs);
    void (*cupsFreeJobs)(int num_jobs, Job* jobs);
    int (*cupsCancelJob2)(Http* http, const char* name, int job_id, int purge);
};

// The shared library the spooler opens unless told otherwise.
inline constexpr const char* kLibrary = "libcups.so.2";

// The entry points of the library `name` (a file name dlopen looks for, or a
// path), opened at the first call for that name and kept for the rest of the
// run; nullptr when it cannot be opened or lacks one of them.
const Api* open(const std::string& name);

}  // namespace spooler::cups
