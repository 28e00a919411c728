#pragma once

#include <string>
#include <string_view>

#include "cli/lead_column.h"
#include "cli/result.h"

namespace cli {

// The JSON object of a result as --format json writes it, a member a line;
// or (`one_line`, for JSON Lines) all on one line. With `lead`, that member
// comes first.
void json_object(std::string& out, const Result& result, const LeadColumn* lead = nullptr,
                 bool one_line = false);

// `text` as a JSON string, quotes and escapes included, appended to `out`.
void json_string(std::string& out, std::string_view text);

}  // namespace cli
