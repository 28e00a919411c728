#pragma once

#include <string>
#include <string_view>

#include "cli/lead_column.h"
#include "cli/result.h"

namespace cli {

// The CSV of a result as --format csv writes it, in its two parts: the header
// row, and the rows under it; with `lead`, each row starts with its column.
// More than one table is refused with UsageError.
void csv_header(std::string& out, const Result& result, const LeadColumn* lead = nullptr);
void csv_rows(std::string& out, const Result& result, const LeadColumn* lead = nullptr);
// True when `header` is what csv_header writes for `result` and `lead`,
// found without writing it.
bool csv_header_is(std::string_view header, const Result& result, const LeadColumn* lead = nullptr);

}  // namespace cli
