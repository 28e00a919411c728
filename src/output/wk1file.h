#pragma once

#include <string>
#include <vector>

#include "values/table_view.h"
#include "shell/app.h"

namespace output {

// Writes the table as a worksheet file `name` (relative names in the working
// folder), with the "please wait" notice; a file that cannot be created or
// written gets an error box naming it. False when nothing was written.
bool WK1FILE(shell::App& app, values::TableView table, const std::vector<std::string>& headings,
             const std::string& name);

}  // namespace output
