#pragma once

#include <xlsxwriter.h>

#include <string>

// libxlsxwriter, opened with dlopen when a workbook is first written, so that
// the program starts without it and the libraries it pulls in (minizip, zlib,
// libcrypto). The entry points are those of the installed header.
namespace writers::xlsx {

// The entry points the writer calls, each named once: the members of Api and
// the symbols open() binds are made from this list.
// clang-format off
#define PELVERIN_XLSX_ENTRY_POINTS(X)                                                      \
    X(workbook_new_opt) X(workbook_add_worksheet) X(workbook_add_format) X(workbook_close) \
    X(workbook_define_name)                                                                \
    X(format_set_num_format) X(format_set_bold) X(format_set_pattern) X(format_set_bg_color) \
    X(worksheet_set_column) X(worksheet_write_string) X(worksheet_write_number)            \
    X(worksheet_write_formula_num) X(worksheet_write_formula_str) X(worksheet_write_comment) \
    X(worksheet_freeze_panes) X(worksheet_autofilter) X(worksheet_repeat_rows)             \
    X(worksheet_data_validation_cell) X(worksheet_set_landscape) X(worksheet_fit_to_pages)  \
    X(lxw_strerror)
// clang-format on

struct Api {
#define PELVERIN_XLSX_MEMBER(name) decltype(&::name) name;
    PELVERIN_XLSX_ENTRY_POINTS(PELVERIN_XLSX_MEMBER)
#undef PELVERIN_XLSX_MEMBER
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

}  // namespace writers::xlsx
