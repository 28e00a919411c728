#pragma once

#include <stdexcept>

namespace cli {

// A command line that is refused: the message names the option and what it
// takes. The program says it on standard error and exits with status 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace cli
