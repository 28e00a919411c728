#include "cli/options.h"

namespace cli {

void Options::number(const std::string& name, const std::string& metavar, const std::string& what,
                     const NumberRule& rule, double& target, std::optional<double> fallback) {
    Entry& e = entries_.emplace_back();
    e.name = name;
    e.what = what;
    e.rule = rule;
    e.number = &target;
    e.fallback = fallback;
    // The rule on a line of its own: the formatter indents it under the first.
    const std::string help = what + (fallback ? "" : " (required)") + "\n" + rule.accepts;
    e.option = app_.add_option(name, e.text, help);
    e.option->type_name(metavar)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void Options::date(const std::string& name, const std::string& what, const std::string& fallback,
                   values::Date& target) {
    Entry& e = entries_.emplace_back();
    e.name = name;
    e.what = what;
    e.date = &target;
    e.option = app_.add_option(name, e.text,
                               fallback.empty() ? what : what + "\n(default: " + fallback + ")");
    e.option->type_name("MM/DD/YYYY")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void Options::flag(const std::string& name, const std::string& what, bool& target) {
    app_.add_flag(name, target, what);
}

void Options::check() const {
    for (const Entry& e : entries_) {
        const bool given = e.option->count() > 0;
        if (e.rule) {
            const std::string accepts = "; it takes " + e.rule->accepts + " (" + e.what + ")";
            if (!given) {
                if (!e.fallback) throw UsageError(e.name + " is missing" + accepts);
                *e.number = *e.fallback;
                continue;
            }
            const auto value = parse_number(e.text, *e.rule);
            if (!value) throw UsageError(e.name + ": '" + e.text + "' is not accepted" + accepts);
            *e.number = *value;
        } else if (given && !e.text.empty()) {
            const auto value = parse_date(e.text);
            if (!value)
                throw UsageError(e.name + ": '" + e.text +
                                 "' is not accepted; it takes a date as MM/DD/YYYY up to 12/31/2999 (" + e.what +
                                 ")");
            *e.date = *value;
        }
    }
}

}  // namespace cli
