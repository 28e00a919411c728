#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/result.h"

namespace cli {

enum class Format { text, csv, json, prn, wk1 };

// The format named on the command line ("text", "csv", "json", "prn", "wk1").
std::optional<Format> format_named(std::string_view name);

// The bytes of a result:
//   text  the inputs and figures as labelled lines, then the table in aligned
//         columns, for a person at a terminal;
//   csv   RFC 4180 (CRLF, quoted where needed) with a header row: the table's
//         rows, or, without a table, one row of the inputs and figures; plain
//         numbers with `.` decimals and no separators, ISO dates;
//   json  one object: the command, its inputs, its figures and the table rows;
//   prn   the screens' text report of the table, byte for byte;
//   wk1   the screens' worksheet file of the table, byte for byte.
// Numbers are rounded as the screens show them. prn and wk1 need a table.
std::string render(const Result& result, Format format);

// A value in plain form, as CSV and JSON carry it ("1234.50", "2026-12-01").
std::string plain(const values::Value& value, Kind kind);

}  // namespace cli
