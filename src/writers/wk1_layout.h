#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "writers/wk1_writer.h"
#include "values/table_view.h"

namespace writers {

// A number as the worksheet stores it: rounded to two decimals the way the
// 11-character report column shows it, and the same for amounts too wide for
// that column. A value that rounds to zero is +0.0.
double wk1_number(double value);

// Lays the table out on an open writer: the blank rows 0 and 1, the column
// widths and headings (the schedule's fixed heading lines for fewer than 8
// headings, otherwise the comparison grid with the headings as passed), then
// the table from row 5 on. Cells a row does not have are skipped.
void lay_out_wk1(Wk1Writer& writer, values::TableView table,
                 const std::vector<std::string>& headings);

// The bytes of the whole worksheet file write_wk1 would write, without a file.
std::string wk1_bytes(values::TableView table, const std::vector<std::string>& headings);

// Why a worksheet file was not written: it could not be created (nothing was
// written), or writing it failed after it was created (an old file of that
// name is unchanged).
enum class Wk1Stage { create, write };

struct Wk1Failure {
    Wk1Stage stage;
    std::string text;  // what went wrong, naming the file
    bool cancelled = false;  // the user gave up waiting for the file (write_wait.h)
};

// Writes the whole worksheet file `name`. `on_created` runs once the file is
// created and before the sheet is laid out (the place for a "please wait"
// message). Nothing when the file is complete on the disk.
std::optional<Wk1Failure> write_wk1(values::TableView table,
                                    const std::vector<std::string>& headings, std::string_view name,
                                    const std::function<void()>& on_created = {});

}  // namespace writers
