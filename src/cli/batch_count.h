#pragma once

#include <istream>
#include <optional>
#include <string>

#include "cli/batch_reader.h"

namespace cli {

// Whether the batch input `in` holds more than `room` loans, known before a
// loan is answered where the input can be read again from where it stands (a
// regular file, named or as standard input): read through once with a reader
// of the same key check and required column, then set back. None for an
// input that cannot be set back (a pipe, a terminal, a device), whose loans
// are known only as they come, or that could not be read through (the run
// then says why). An input of no more bytes than `room` is not read: each
// loan takes one at least.
std::optional<bool> holds_more_loans_than(std::istream& in, const BatchReader::KeyCheck& check,
                                          const std::string& required, unsigned long long room);

}  // namespace cli
