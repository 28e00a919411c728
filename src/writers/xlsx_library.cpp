/*
 * Fills a table of libxlsxwriter's functions by symbol name at run time and hands the same table
 * to each caller.
 */
#include "writers/xlsx_library.h"

#include <stdexcept>

#include "platform/shared_library.h"

namespace writers::xlsx {

const Api* open(const std::string& name) {
    return platform::open_library<Api>(name, [](const platform::Symbols& bind, Api& api) {
#define PELVERIN_XLSX_BIND(name) &&bind(#name, api.name)
        // Expands to true && bind(...) && bind(...), so the first symbol that fails to bind ends
        // the chain with false.
        return true PELVERIN_XLSX_ENTRY_POINTS(PELVERIN_XLSX_BIND);
#undef PELVERIN_XLSX_BIND
    });
}

const Api& library() {
    // Asked for each cell: opened once.
    static const Api* const api = open(kLibrary);
    if (api == nullptr)
        throw std::runtime_error(std::string("the workbook cannot be made without ") + kLibrary +
                                 " (Debian package libxlsxwriter4)");
    return *api;
}

}  // namespace writers::xlsx
