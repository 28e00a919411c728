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
// The keys of the header row csv_header writes for a result, the lead's left
// out, that the results after it are held to.
class CsvKeys {
  public:
    // The keys of `result`'s header row.
    void take(const Result& result);
    // Whether `result`'s header row has the keys taken, found without writing
    // them.
    bool same(const Result& result) const;

  private:
    std::vector<std::string> keys_;
    // Of a result without a table: its items' keys, each a text of the
    // program's own, so that a result whose keys stand at the same places
    // (and are as long) has the same keys.
    std::vector<std::string_view> at_;
    bool items_alone_ = false;
    bool warns_ = false;
};

}  // namespace cli
