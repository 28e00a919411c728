#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "values/table_view.h"
#include "shell/app.h"

namespace output {

// The framed window every calculator shows a table in: a shadowed double frame
// over rows 6-19, columns 9-71 in the MCHOICE colours, the title centred on row
// 7 and the viewer on rows 10-18, columns 10-70. The caller's screen comes back
// exactly as it was, and the colours are MNORMAL afterwards. Enter and Esc both
// simply close it. Over an amortization schedule, G draws its chart inside the
// window until the next key, which goes back to the table.
void view_table(shell::App& app, std::string_view title, values::TableView table,
               const std::vector<std::string>& headings);

}  // namespace output
