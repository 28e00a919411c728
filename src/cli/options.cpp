#include "cli/options.h"

#include <algorithm>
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

namespace {

std::string not_accepted(const std::string& name, const std::string& text,
                         const std::string& accepts) {
    return name + ": '" + text + "' is not accepted; it takes " + accepts;
}

}  // namespace

std::optional<std::string> refusal(const OptionSpec& s, const std::string& text) {
    switch (s.kind) {
        case OptionSpec::Kind::flag:
            return std::nullopt;
        case OptionSpec::Kind::number:
            if (parse_number(text, *s.rule)) return std::nullopt;
            return not_accepted(s.name, text, s.rule->accepts + " (" + s.what + ")");
        case OptionSpec::Kind::date:
            if (text.empty() || parse_date(text)) return std::nullopt;
            return not_accepted(s.name, text, std::string(kDateAccepts) + " (" + s.what + ")");
        case OptionSpec::Kind::choice:
            if (std::find(s.choices.begin(), s.choices.end(), text) != s.choices.end())
                return std::nullopt;
            return not_accepted(s.name, text, one_of(s.choices));
    }
    return std::nullopt;
}

void store(const OptionSpec& s, const std::string& text) {
    switch (s.kind) {
        case OptionSpec::Kind::flag:
            *s.flag = true;
            return;
        case OptionSpec::Kind::number: {
            const auto value = parse_number(text, *s.rule);
            if (!value) return;
            if (s.number) *s.number = *value;
            if (s.maybe_number) *s.maybe_number = *value;
            return;
        }
        case OptionSpec::Kind::date: {
            const auto value = parse_date(text);
            if (!value) return;  // an empty text leaves the target
            if (s.date) *s.date = *value;
            if (s.maybe_date) *s.maybe_date = *value;
            return;
        }
        case OptionSpec::Kind::choice: {
            const auto at = std::find(s.choices.begin(), s.choices.end(), text);
            if (at != s.choices.end())
                *s.choice = static_cast<std::size_t>(at - s.choices.begin());
            return;
        }
    }
}

std::string missing(const OptionSpec& s) {
    return s.name + " is missing; it takes " + s.rule->accepts + " (" + s.what + ")";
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
