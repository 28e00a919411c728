#pragma once

#include <string>
#include <string_view>

#include "cli/usage_error.h"

namespace cli {

// A subcommand of figures alone refuses the formats of a table (prn, wk1).
inline void refuse_table_formats(bool with_table, std::string_view command) {
    if (with_table)
        throw UsageError("--format: " + std::string(command) +
                         " has no table for a report or worksheet; give --format text, csv or "
                         "json");
}

}  // namespace cli
