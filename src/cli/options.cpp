#include "cli/options.h"

#include <utility>

namespace cli {

void Options::number(const std::string& name, const std::string& metavar, const std::string& what,
                     const NumberRule& rule, double& target) {
    specs_.push_back({.kind = OptionSpec::Kind::number,
                      .name = name,
                      .metavar = metavar,
                      .what = what,
                      .required = true,
                      .rule = rule,
                      .number = &target});
}

void Options::number(const std::string& name, const std::string& metavar, const std::string& what,
                     const NumberRule& rule, double& target, double fallback,
                     const std::string& fallback_help) {
    target = fallback;
    specs_.push_back({.kind = OptionSpec::Kind::number,
                      .name = name,
                      .metavar = metavar,
                      .what = what,
                      .fallback = fallback_help,
                      .rule = rule,
                      .number = &target});
}

void Options::number(const std::string& name, const std::string& metavar, const std::string& what,
                     const NumberRule& rule, std::optional<double>& target) {
    specs_.push_back({.kind = OptionSpec::Kind::number,
                      .name = name,
                      .metavar = metavar,
                      .what = what,
                      .rule = rule,
                      .maybe_number = &target});
}

void Options::date(const std::string& name, const std::string& what, const std::string& fallback,
                   values::Date& target) {
    specs_.push_back({.kind = OptionSpec::Kind::date,
                      .name = name,
                      .metavar = kDateMetavar,
                      .what = what,
                      .fallback = fallback,
                      .date = &target});
}

void Options::date(const std::string& name, const std::string& what,
                   std::optional<values::Date>& target) {
    specs_.push_back({.kind = OptionSpec::Kind::date,
                      .name = name,
                      .metavar = kDateMetavar,
                      .what = what,
                      .maybe_date = &target});
}

void Options::flag(const std::string& name, const std::string& what, bool& target) {
    specs_.push_back(
        {.kind = OptionSpec::Kind::flag, .name = name, .what = what, .flag = &target});
}

void Options::choice(const std::string& name, const std::string& metavar, const std::string& what,
                     std::vector<std::string> choices, std::size_t& target) {
    std::string fallback = target < choices.size() ? choices[target] : "";
    specs_.push_back({.kind = OptionSpec::Kind::choice,
                      .name = name,
                      .metavar = metavar,
                      .what = what,
                      .fallback = std::move(fallback),
                      .choices = std::move(choices),
                      .choice = &target});
}

std::string one_of(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0) out += k + 1 == words.size() ? " or " : ", ";
        out += words[k];
    }
    return out;
}

}  // namespace cli
