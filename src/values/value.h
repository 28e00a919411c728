#pragma once

#include <string>
#include <variant>
#include <vector>

#include "values/date.h"

namespace values {

// One cell of a table: a number, a date or a text (code-page-437 bytes).
using Value = std::variant<double, Date, std::string>;
// A table row; an unfilled row is an empty vector.
using Row = std::vector<Value>;
using Table = std::vector<Row>;

}  // namespace values
