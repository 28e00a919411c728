#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/lead_column.h"
#include "cli/result.h"

namespace cli {

// The CSV of a result as --format csv writes it, in its two parts: the header
// row, and the rows under it; with `lead`, each row starts with its column.
// More than one table is refused with UsageError.
void csv_header(std::string& out, const Result& result, const LeadColumn* lead = nullptr);
void csv_rows(std::string& out, const Result& result, const LeadColumn* lead = nullptr);
// The keys of the header row csv_header writes for `result`, the lead's left
// out, into `keys`; and whether `keys` are those of `result`, found without
// writing them.
void csv_header_keys(std::vector<std::string>& keys, const Result& result);
bool csv_header_keys_are(const std::vector<std::string>& keys, const Result& result);

}  // namespace cli
