/*
 * Keeps the list of options a command line may give, each an OptionEntry that joins names, help
 * text and accepted values to a pointer at the caller's variable. The declaring methods only
 * append entries; the free functions then work from an entry: refusal says why a text is not
 * accepted, and store writes an accepted one through the pointer. Call refusal first, since store
 * reports nothing. The variables must outlive the entries' use.
 */
#include "cli/options.h"

#include <algorithm>
#include <utility>

#include "cli/loan_field.h"

namespace cli {

namespace {

// What every number option and every date option starts from.
OptionEntry number_entry(const std::string& name, const std::string& metavar,
                         const std::string& what, const formulas::FieldRule& rule) {
    // No target is set here: the overload that calls this fills in `number` or `maybe_number`, and
    // store writes to whichever is not null.
    return {.kind = OptionEntry::Kind::number,
            .name = name,
            .metavar = metavar,
            .what = what,
            .rule = rule};
}

OptionEntry date_entry(const std::string& name, const std::string& what) {
    return {.kind = OptionEntry::Kind::date, .name = name, .metavar = kDateMetavar, .what = what};
}

}  // namespace

void Options::number(const std::string& name, const std::string& metavar, const std::string& what,
                     const formulas::FieldRule& rule, double& target) {
    entries_.push_back(number_entry(name, metavar, what, rule));
    // A required option has no fallback, and the target is left untouched until store writes to
    // it.
    entries_.back().required = true;
    entries_.back().number = &target;
}

void Options::number(const std::string& name, const std::string& metavar, const std::string& what,
                     const formulas::FieldRule& rule, double& target, double fallback,
                     const std::string& fallback_help) {
    // The fallback value is written at declaration, so the target is right even if the option
    // never appears. `fallback_help` is only its wording for the help and has to agree with it, as
    // 1 and "1" do for --jobs.
    target = fallback;
    entries_.push_back(number_entry(name, metavar, what, rule));
    entries_.back().fallback = fallback_help;
    entries_.back().number = &target;
}

void Options::number(const std::string& name, const std::string& metavar, const std::string& what,
                     const formulas::FieldRule& rule, std::optional<double>& target) {
    // Neither required nor given a fallback: the optional itself records whether the option was
    // given.
    entries_.push_back(number_entry(name, metavar, what, rule));
    entries_.back().maybe_number = &target;
}

void Options::date(const std::string& name, const std::string& what, const std::string& fallback,
                   values::Date& target) {
    entries_.push_back(date_entry(name, what));
    // Here the fallback is text alone. Unlike the number overload, this writes nothing to
    // `target`, so its starting value is up to the caller.
    entries_.back().fallback = fallback;
    entries_.back().date = &target;
}

void Options::date(const std::string& name, const std::string& what,
                   std::optional<values::Date>& target) {
    entries_.push_back(date_entry(name, what));
    entries_.back().maybe_date = &target;
}

// A flag can only be turned on: store writes true, so `target` should start out false.
void Options::flag(const std::string& name, const std::string& what, bool& target) {
    entries_.push_back(
        {.kind = OptionEntry::Kind::flag, .name = name, .what = what, .flag = &target});
}

void Options::number(const LoanField& field, double& target) {
    // The field must have a rule, as it is dereferenced here; kFirstField has none and goes
    // through date() instead. The overload called makes the option required.
    number(field.option, field.metavar, field.what, *field.rule, target);
}

void Options::numbers(std::initializer_list<FieldTarget> fields) {
    for (const FieldTarget& f : fields) number(f.field, f.target);
}

void Options::date(const LoanField& field, const std::string& fallback, values::Date& target) {
    date(field.option, field.what, fallback, target);
}

void Options::choice(const std::string& name, const std::string& metavar, const std::string& what,
                     std::vector<std::string> choices, std::size_t& target) {
    // The index already in `target` picks the fallback shown, so it must be set before this call:
    // TermsInput's per_year of 4 gives "12". The word is copied out before `choices` is moved into
    // the entry.
    std::string fallback = target < choices.size() ? choices[target] : "";
    entries_.push_back({.kind = OptionEntry::Kind::choice,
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

// Returns the whole message, option name included, or nullopt when store will take the text.
std::optional<std::string> refusal(const OptionEntry& s, const std::string& text) {
    switch (s.kind) {
        case OptionEntry::Kind::flag:
            return std::nullopt;
        case OptionEntry::Kind::number:
            if (parse_number(text, *s.rule)) return std::nullopt;
            return not_accepted(s.name, text, std::string(s.rule->accepts) + " (" + s.what + ")");
        case OptionEntry::Kind::date:
            // An empty date is accepted and means none given; store then leaves the target as it
            // was.
            if (text.empty() || parse_date(text)) return std::nullopt;
            return not_accepted(s.name, text, std::string(kDateAccepts) + " (" + s.what + ")");
        case OptionEntry::Kind::choice:
            if (std::find(s.choices.begin(), s.choices.end(), text) != s.choices.end())
                return std::nullopt;
            // These words are refused as well, but with the entry's own explanation in place of
            // the list of choices.
            if (std::find(s.elsewhere.begin(), s.elsewhere.end(), text) != s.elsewhere.end())
                return s.name + ": " + s.not_here;
            return not_accepted(s.name, text, one_of(s.choices));
        case OptionEntry::Kind::texts:
            // The entry's check gives only the reason, such as the one from check_rate_changes,
            // and the name is added here.
            if (auto refused = s.check(text)) return s.name + ": " + *refused;
            return std::nullopt;
        case OptionEntry::Kind::file:
            if (!text.empty()) return std::nullopt;
            // Just the first name is used: for "-o,--output" the message starts with "-o".
            return names_of(s).front() + ": an empty file name is not accepted";
    }
    return std::nullopt;
}

// Parses the text anew by the same rules as refusal. A text that does not pass leaves a number,
// date or choice as it was, without a word to the caller.
void store(const OptionEntry& s, const std::string& text) {
    switch (s.kind) {
        case OptionEntry::Kind::flag:
            *s.flag = true;
            return;
        case OptionEntry::Kind::number: {
            const auto value = parse_number(text, *s.rule);
            if (!value) return;
            // An entry has one of the two pointers, by the overload that declared it.
            if (s.number) *s.number = *value;
            if (s.maybe_number) *s.maybe_number = *value;
            return;
        }
        case OptionEntry::Kind::date: {
            const auto value = parse_date(text);
            if (!value) return;  // an empty text leaves the target
            if (s.date) *s.date = *value;
            if (s.maybe_date) *s.maybe_date = *value;
            return;
        }
        case OptionEntry::Kind::choice: {
            const auto at = std::find(s.choices.begin(), s.choices.end(), text);
            // What is stored is the place in the list, not the word: "annual" among the
            // --compounding words gives 3.
            if (at != s.choices.end()) *s.choice = static_cast<std::size_t>(at - s.choices.begin());
            return;
        }
        case OptionEntry::Kind::file:
            *s.file = text;
            return;
        case OptionEntry::Kind::texts:
            // Texts add up in the order given, where a repeated option of another kind overwrites
            // the value before it.
            s.texts->push_back(text);
            return;
    }
}

// For number options only, as it reads the entry's rule; they are the ones that Options::number
// marks as required.
std::string missing(const OptionEntry& s) {
    return s.name + " is missing; it takes " + std::string(s.rule->accepts) + " (" + s.what + ")";
}

void Options::file(const std::string& name, const std::string& metavar, const std::string& what,
                   std::string& target) {
    entries_.push_back({.kind = OptionEntry::Kind::file,
                        .name = name,
                        .metavar = metavar,
                        .what = what,
                        .file = &target});
}

void Options::texts(const std::string& name, const std::string& metavar, const std::string& what,
                    std::optional<std::string> (*check)(const std::string& text),
                    std::vector<std::string>& target) {
    // The one kind marked repeatable here, since its target is a list. `check` is called by
    // refusal without a null test, so one must be given.
    entries_.push_back({.kind = OptionEntry::Kind::texts,
                        .name = name,
                        .metavar = metavar,
                        .what = what,
                        .repeatable = true,
                        .check = check,
                        .texts = &target});
}

void declare_program(Options& o, ProgramOptions& target) {
    o.flag("--no-mouse", "leave the mouse to the terminal", target.no_mouse);
    o.flag("--version", "print the release and exit", target.version);
}

void declare_batch(Options& o, BatchOptions& target) {
    static constexpr formulas::FieldRule kNumberFrom{
        .high = kLastLoanNumber, .accepts = "a whole number from 0 to 999999999999999"};
    static constexpr formulas::FieldRule kJobs{
        .low = 1, .high = 256, .accepts = "a whole number from 1 to 256"};
    o.file("--input", "FILE", "read the loans from FILE (default, or -: standard input)",
           target.input);
    // target.format is an index into these two words, so their order is part of its meaning: 0 is
    // csv, 1 is json.
    o.choice("--format", "F", "the form of the output", {"csv", "json"}, target.format);
    o.file("-o,--output", "FILE",
           "write the output to FILE, whole or not at all\n(default: standard output)",
           target.output);
    o.number("--number-from", "N", "the number of the first loan", kNumberFrom, target.number_from,
             1, "1");
    o.number("--jobs", "N", "the threads that answer at once", kJobs, target.jobs, 1, "1");
    o.file("--id", "COLUMN",
           "the input column (or JSON key) whose text leads each loan's\n"
           "output in place of its number",
           target.id);
}

namespace {

// Each of an option's names in turn, until `take` says it has found its own.
template <class Take>
bool any_name(const OptionEntry& entry, Take take) {
    // The views handed to `take` point into the entry's name and last no longer than the entry.
    const std::string_view names = entry.name;
    // For "-o,--output", 11 characters, the first round takes "-o" and moves to 3, the second
    // finds no comma, takes the rest and moves to 12, which ends the loop. The <= gives even an
    // empty name one round, so names_of never returns an empty list and its front() can be read.
    for (std::size_t from = 0; from <= names.size();) {
        const std::size_t comma = std::min(names.find(',', from), names.size());
        if (take(names.substr(from, comma - from))) return true;
        from = comma + 1;
    }
    return false;
}

}  // namespace

std::vector<std::string> names_of(const OptionEntry& entry) {
    std::vector<std::string> out;
    any_name(entry, [&](std::string_view name) {
        out.emplace_back(name);
        // Answering false each time keeps any_name going through all the names.
        return false;
    });
    return out;
}

bool answers_to(const OptionEntry& entry, std::string_view name) {
    // A name must match whole: "--out" does not answer for "--output".
    return any_name(entry, [&](std::string_view n) { return n == name; });
}

std::string one_of(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t k = 0; k < words.size(); ++k) {
        // The last word is joined by "or", those before it by commas: "csv or json", or "a, b or
        // c". One word stands alone, and an empty list gives an empty string.
        if (k > 0) out += k + 1 == words.size() ? " or " : ", ";
        out += words[k];
    }
    return out;
}

}  // namespace cli
