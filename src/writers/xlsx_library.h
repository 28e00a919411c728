#pragma once

#include <xlsxwriter.h>

#include <string>

// libxlsxwriter, opened with dlopen when a workbook is first written, so that
// the program starts without it and the libraries it pulls in (minizip, zlib,
// libcrypto). The entry points are those of the installed header.
namespace output::xlsx {

struct Api {
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_formula_num) worksheet_write_formula_num;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
    decltype(&::lxw_strerror) lxw_strerror;
};

// The library of the header's ABI.
inline constexpr const char* kLibrary = "libxlsxwriter.so." LXW_SOVERSION;

// The entry points of the library `name` (a file name dlopen looks for, or a
// path), opened at the first call for that name and kept for the rest of the
// run; nullptr when it cannot be opened or lacks one of them.
const Api* open(const std::string& name);

// kLibrary's entry points; throws std::runtime_error naming it when it cannot
// be opened.
const Api& library();

}  // namespace output::xlsx
