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
//         numbers with `.` decimals and no separators, ISO dates (more than
//         one table is refused with UsageError);
//   json  one object: the command, its inputs, its figures, the screen's
//         notes and the rows of each table;
//   prn   the screens' text report of the first printed table, byte for byte;
//   wk1   the screens' worksheet file of it, byte for byte.
// Numbers are rounded as the screens show them. prn and wk1 need a printed
// table.
std::string render(const Result& result, Format format);

// A value in plain form, as CSV and JSON carry it ("1234.50", "2026-12-01").
std::string plain(const values::Value& value, Kind kind);

}  // namespace cli
