#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input_rule.h"
#include "values/date.h"

namespace cli {

struct LoanField;

// One option of a subcommand as its file declares it: its name, its help,
// what it takes and where its value goes. The parser turns each into an
// option with a validator; the shell completions are made from the same list.
struct OptionEntry {
    enum class Kind { number, date, flag, choice, file, texts };
    Kind kind = Kind::flag;
    std::string name{};      // "--amount", or "-o,--output" with a short name
    std::string metavar{};   // "A" (none for a flag)
    std::string what{};      // "the loan amount": in help and in refusals
    std::string fallback{};  // what an option not given stands for, in help ("" none)
    bool required = false;
    // Given more than once, every value counts (in the order given); any
    // other option given twice is refused.
    bool repeatable = false;
    // Taken but left out of help and completions: given, it is refused
    // with a reason.
    bool hidden = false;
    std::optional<formulas::FieldRule> rule{};  // a number
    std::vector<std::string> choices{};  // a choice, in the order of their index
    // Words of a choice known to the program but not taken here, and what a
    // refusal of one of them says after the option's name.
    std::vector<std::string> elsewhere{};
    std::string not_here{};
    // A text of `texts`: what the command line says when it refuses one, or
    // nothing when it takes it.
    std::optional<std::string> (*check)(const std::string& text) = nullptr;
    // Set when a batch's column names the option, its cell empty or not: the
    // inputs the option belongs with are then shown for every loan of the
    // batch, so that each has the header's columns (none: always shown when
    // given).
    bool* named = nullptr;
    // Where the value goes; exactly one is set for the kind.
    double* number = nullptr;
    std::optional<double>* maybe_number = nullptr;
    values::Date* date = nullptr;
    std::optional<values::Date>* maybe_date = nullptr;
    bool* flag = nullptr;
    std::size_t* choice = nullptr;
    std::string* file = nullptr;
    std::vector<std::string>* texts = nullptr;
};

// The options of one subcommand. A subcommand's file declares them here; the
// targets must live as long as the subcommand's computation (hold them in the
// state its Compute captures). Values reach the targets already checked: a
// refused value never gets that far.
class Options {
  public:
    // Room for every option a subcommand declares (two dozen at most): a batch
    // declares them afresh for each loan, and a growing list would move them.
    Options() { entries_.reserve(24); }
    // A number that must be given.
    void number(const std::string& name, const std::string& metavar, const std::string& what,
                const formulas::FieldRule& rule, double& target);
    // A number that stands for `fallback` when not given; `fallback_help`
    // says what that is in the help ("" says nothing).
    void number(const std::string& name, const std::string& metavar, const std::string& what,
                const formulas::FieldRule& rule, double& target, double fallback,
                const std::string& fallback_help = "");
    // A number that may be left out: the target stays empty then.
    void number(const std::string& name, const std::string& metavar, const std::string& what,
                const formulas::FieldRule& rule, std::optional<double>& target);
    // A date; an empty text or none leaves `target` as it is. `fallback`, when
    // not empty, says in the help what that is.
    void date(const std::string& name, const std::string& what, const std::string& fallback,
              values::Date& target);
    // A date that may be left out (or given empty): the target stays empty.
    void date(const std::string& name, const std::string& what,
              std::optional<values::Date>& target);
    void flag(const std::string& name, const std::string& what, bool& target);
    // A loan field's number that must be given, or its date, as above.
    void number(const LoanField& field, double& target);
    // Loan fields' numbers that must be given, in this order.
    struct FieldTarget {
        const LoanField& field;
        double& target;
    };
    void numbers(std::initializer_list<FieldTarget> fields);
    void date(const LoanField& field, const std::string& fallback, values::Date& target);
    // One word of `choices`; `target` gets its index and holds the fallback
    // until then.
    void choice(const std::string& name, const std::string& metavar, const std::string& what,
                std::vector<std::string> choices, std::size_t& target);
    // A file name (never empty).
    void file(const std::string& name, const std::string& metavar, const std::string& what,
              std::string& target);
    // An option that may be given any number of times: each text, checked by
    // `check` (whose refusal follows the option's name), is appended to
    // `target` in the order given.
    void texts(const std::string& name, const std::string& metavar, const std::string& what,
               std::optional<std::string> (*check)(const std::string& text),
               std::vector<std::string>& target);

    const std::vector<OptionEntry>& entries() const { return entries_; }
    // The option declared last, to say more of it.
    OptionEntry& last() { return entries_.back(); }

  private:
    std::vector<OptionEntry> entries_;
};

// What the command line says of `text` given to `entry`'s option when it
// refuses it ("--rate: 'x' is not accepted; it takes ..."), or nothing when it
// takes it. A flag takes no text.
std::optional<std::string> refusal(const OptionEntry& entry, const std::string& text);
// Writes the value of a `text` that refusal() takes to `entry`'s target (an
// empty date leaves it as it is; a flag is set).
void store(const OptionEntry& entry, const std::string& text);
// What the command line says when `entry`'s required option is left out.
std::string missing(const OptionEntry& entry);

// The options every subcommand has besides its own, and where they go
// (declare_common in subcommand.h declares them for one subcommand).
struct CommonOptions {
    std::size_t format = 0;  // an index of the subcommand's formats
    std::string output = "-";  // "-": standard output
    bool chart = false;
};

// The program's own options, without a subcommand (its -h, --help is the
// parser's, as every subcommand's).
struct ProgramOptions {
    bool no_mouse = false;
    bool version = false;
};
void declare_program(Options& options, ProgramOptions& target);
inline constexpr const char* kHelpNames = "-h,--help";

// The options of `pelverin batch` itself, besides those of the subcommand it
// answers, and where they go.
struct BatchOptions {
    std::string input = "-";   // "-": standard input
    std::size_t format = 0;    // kBatchCsv or kBatchJson
    std::string output = "-";  // "-": standard output
    double number_from = 1;
    double jobs = 1;
    std::string id;  // --id: the input column carried to the output's first; "" none
};
// The highest number a loan of a batch takes (--number-from included).
inline constexpr double kLastLoanNumber = 999'999'999'999'999;
inline constexpr std::size_t kBatchCsv = 0;
inline constexpr std::size_t kBatchJson = 1;
void declare_batch(Options& options, BatchOptions& target);

// The names of an option: {"-o", "--output"} of "-o,--output".
std::vector<std::string> names_of(const OptionEntry& entry);
// Whether `name` is one of an option's names, with nothing allocated.
bool answers_to(const OptionEntry& entry, std::string_view name);

// "a, b or c", as help and refusals list the words an option takes.
std::string one_of(const std::vector<std::string>& words);

// The formats of dates on the command line, for help and refusals.
inline constexpr const char* kDateMetavar = "DATE";
inline constexpr const char* kDateAccepts = "a date as MM/DD/YYYY or YYYY-MM-DD up to 12/31/2999";

}  // namespace cli
