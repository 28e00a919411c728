#include "spooler/cups_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace platform::pc::cups {

namespace {

template <typename F>
bool bind(void* library, const char* symbol, F& entry) {
    void* address = ::dlsym(library, symbol);
    // A function pointer from dlsym's object pointer: what POSIX guarantees.
    entry = reinterpret_cast<F>(address);
    return address != nullptr;
}

std::unique_ptr<Api> load(const std::string& name) {
    // Kept open for the rest of the run: libcups keeps state per thread that a
    // close would pull from under it.
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    auto api = std::make_unique<Api>();
    const bool all = bind(library, "httpConnect2", api->httpConnect2) &&
                     bind(library, "httpClose", api->httpClose) &&
                     bind(library, "cupsServer", api->cupsServer) &&
                     bind(library, "ippPort", api->ippPort) &&
                     bind(library, "cupsEncryption", api->cupsEncryption) &&
                     bind(library, "cupsUser", api->cupsUser) &&
                     bind(library, "cupsLastError", api->cupsLastError) &&
                     bind(library, "ippNewRequest", api->ippNewRequest) &&
                     bind(library, "ippAddString", api->ippAddString) &&
                     bind(library, "cupsDoRequest", api->cupsDoRequest) &&
                     bind(library, "ippDelete", api->ippDelete) &&
                     bind(library, "cupsGetNamedDest", api->cupsGetNamedDest) &&
                     bind(library, "cupsFreeDests", api->cupsFreeDests) &&
                     bind(library, "cupsAddOption", api->cupsAddOption) &&
                     bind(library, "cupsFreeOptions", api->cupsFreeOptions) &&
                     bind(library, "cupsPrintFile2", api->cupsPrintFile2) &&
                     bind(library, "cupsGetJobs2", api->cupsGetJobs2) &&
                     bind(library, "cupsFreeJobs", api->cupsFreeJobs) &&
                     bind(library, "cupsCancelJob2", api->cupsCancelJob2);
    if (!all) {
        ::dlclose(library);
        return nullptr;
    }
    return api;
}

}  // namespace

const Api* open(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<Api>> opened;
    const std::lock_guard<std::mutex> guard(lock);
    auto it = opened.find(name);
    if (it == opened.end()) it = opened.emplace(name, load(name)).first;
    return it->second.get();
}

}  // namespace platform::pc::cups
