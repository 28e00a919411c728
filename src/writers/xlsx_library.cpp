#include "writers/xlsx_library.h"

#include <stdexcept>

#include "platform/shared_library.h"

namespace output::xlsx {

const Api* open(const std::string& name) {
    return platform::open_library<Api>(name, [](const platform::Symbols& bind, Api& api) {
        return bind("workbook_new_opt", api.workbook_new_opt) &&
               bind("workbook_add_worksheet", api.workbook_add_worksheet) &&
               bind("workbook_add_format", api.workbook_add_format) &&
               bind("workbook_close", api.workbook_close) &&
               bind("format_set_num_format", api.format_set_num_format) &&
               bind("format_set_bold", api.format_set_bold) &&
               bind("worksheet_set_column", api.worksheet_set_column) &&
               bind("worksheet_write_string", api.worksheet_write_string) &&
               bind("worksheet_write_number", api.worksheet_write_number) &&
               bind("worksheet_write_formula_num", api.worksheet_write_formula_num) &&
               bind("worksheet_freeze_panes", api.worksheet_freeze_panes) &&
               bind("lxw_strerror", api.lxw_strerror);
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

}  // namespace output::xlsx
