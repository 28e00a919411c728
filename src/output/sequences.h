#pragma once

#include <functional>
#include <string>
#include <vector>

#include "writers/print_channel.h"
#include "values/table_view.h"
#include "shell/app.h"

namespace output {

// The table output sequence of the calculators' print items: the destination
// menu with the worksheet item, then the report to a file or the printer, or the
// worksheet file. CH2 is the calling menu's variable.
void table_out(shell::App& app, values::TableView table, const std::vector<std::string>& headings,
              int& CH2, double TERM = 0);

// The summary output sequence of "Screen Print": the destination menu without
// the worksheet item, then `page` written to the printer or a print file and the
// page ejected.
void summary_out(shell::App& app, int& CH2,
                 const std::function<void(writers::PrintChannel&)>& page);

}  // namespace output
