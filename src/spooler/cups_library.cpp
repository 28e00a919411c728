/*
 * Looks up each libcups entry point by its symbol name in a library opened at run time and stores
 * the address in the Api table through which the spooler makes its CUPS calls.
 */
#include "spooler/cups_library.h"

#include "platform/shared_library.h"

namespace spooler::cups {

const Api* open(const std::string& name) {
    return platform::open_library<Api>(name, [](const platform::Symbols& bind, Api& api) {
        // The && chain stops at the first name that cannot be bound. A member added to Api needs
        // its own bind here, or its pointer goes unfilled while the lambda still returns true.
        return bind("httpConnect2", api.httpConnect2) && bind("httpClose", api.httpClose) &&
               bind("cupsServer", api.cupsServer) && bind("ippPort", api.ippPort) &&
               bind("cupsEncryption", api.cupsEncryption) && bind("cupsUser", api.cupsUser) &&
               bind("cupsLastError", api.cupsLastError) &&
               bind("ippNewRequest", api.ippNewRequest) && bind("ippAddString", api.ippAddString) &&
               bind("cupsDoRequest", api.cupsDoRequest) && bind("ippDelete", api.ippDelete) &&
               bind("cupsGetNamedDest", api.cupsGetNamedDest) &&
               bind("cupsFreeDests", api.cupsFreeDests) &&
               bind("cupsAddOption", api.cupsAddOption) &&
               bind("cupsFreeOptions", api.cupsFreeOptions) &&
               bind("cupsPrintFile2", api.cupsPrintFile2) &&
               bind("cupsGetJobs2", api.cupsGetJobs2) && bind("cupsFreeJobs", api.cupsFreeJobs) &&
               bind("cupsCancelJob2", api.cupsCancelJob2);
    });
}

}  // namespace spooler::cups
