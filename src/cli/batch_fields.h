#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// A key and its value as one line of a batch input gives them.
using BatchField = std::pair<std::string, std::string>;

// The fields of one CSV line (RFC 4180: a field in double quotes may hold
// commas and doubled quotes; a line is one record). The reason the line is
// refused, or nothing.
std::optional<std::string> csv_fields(std::string_view line, std::vector<std::string>& out);

// The members of one JSON Lines line: a flat object whose values are texts,
// numbers, true, false or null (null is an empty value; numbers keep their
// text). The reason the line is refused, or nothing.
std::optional<std::string> json_fields(std::string_view line, std::vector<BatchField>& out);

}  // namespace cli
