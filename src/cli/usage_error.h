#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// A command line that is refused: the message names the option and what it
// takes. The program says it on standard error and exits with status 2.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    // The whole message, NUL bytes and all (what() ends at the first).
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

}  // namespace cli
