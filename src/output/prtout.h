#pragma once

#include <string>
#include <vector>

#include "values/table_view.h"
#include "shell/app.h"

namespace output {

// Writes a table as the paged report to the printer or to the print file FNAME:
// fewer than 8 headings give the schedule report, 8 or more the comparison
// report, whose title shows the calling screen's TERM. The caller saves and
// restores the screen around it.
void PRTOUT(shell::App& app, values::TableView table, const std::vector<std::string>& headings,
            char dest, double TERM = 0);

}  // namespace output
