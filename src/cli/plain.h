#pragma once

#include <string>

#include "cli/result.h"
#include "values/date.h"
#include "values/value.h"

namespace cli {

// A value in plain form, as CSV and JSON carry it ("1234.50", "2026-12-01").
std::string plain(const values::Value& value, Kind kind);
// The same, appended to `out`: no text of its own for a number or a date.
void append_plain(std::string& out, const values::Value& value, Kind kind);
// A number as plain() gives it, appended to `out`.
void append_plain(std::string& out, double value, Kind kind);

// The decimals plain() gives a number `value` of `kind`.
int plain_decimals(Kind kind, double value);

// A value as a person reads it on a terminal ("$ 1,234.50", "8.00 %"); in a
// table without the unit.
std::string shown(const values::Value& value, Kind kind, bool in_table);

// YYYY-MM-DD; an empty date is "".
std::string iso(const values::Date& date);
// The same, appended to `out` (a schedule's rows write many).
void append_iso(std::string& out, const values::Date& date);
// The same put at `out` (10 bytes) when the year is 1000 to 9999: the end of
// what was written, or null (nothing written).
char* put_iso(char* out, const values::Date& date);

}  // namespace cli
