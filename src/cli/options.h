#pragma once

#include <CLI/CLI.hpp>
#include <deque>
#include <optional>
#include <string>

#include "cli/input_rule.h"
#include "cli/usage_error.h"
#include "values/date.h"

namespace cli {

// The value options of one subcommand. The parser only collects their texts;
// check() then reads them as the screen's form would take them, so that every
// refusal names the option and what it accepts in the same words.
class Options {
  public:
    explicit Options(CLI::App& app) : app_(app) {}

    // A number option; without `fallback` it must be given. `what` names the
    // value in help and errors.
    void number(const std::string& name, const std::string& metavar, const std::string& what,
                const NumberRule& rule, double& target,
                std::optional<double> fallback = std::nullopt);
    // A date option (MM/DD/YYYY); an empty text or none leaves `target` as it
    // is. `fallback`, when not empty, says in the help what that is.
    void date(const std::string& name, const std::string& what, const std::string& fallback,
              values::Date& target);
    // A flag.
    void flag(const std::string& name, const std::string& what, bool& target);

    // Reads every option given, in the order they were declared; throws
    // UsageError for the first one missing or refused.
    void check() const;

  private:
    struct Entry {
        CLI::Option* option = nullptr;
        std::string name;
        std::string what;
        std::string text;
        std::optional<NumberRule> rule;  // absent: a date
        double* number = nullptr;
        values::Date* date = nullptr;
        std::optional<double> fallback;
    };

    CLI::App& app_;
    std::deque<Entry> entries_;  // the parser writes into them: addresses stay put
};

}  // namespace cli
