// The program's one command-line parser (CLI11). Subcommands and formats are
// rows of their tables (subcommand.h, format.h) and declare their options
// through Options: this is the only file that sees the parser.
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/execute.h"
#include "cli/options.h"
#include "cli/program_help.h"
#include "cli/quick_line.h"
#include "cli/say.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"

namespace cli {

namespace {

// A validator that refuses with the project's own message: it throws
// UsageError, which the parser lets through to the exit handling below.
CLI::Validator refusing(std::function<std::optional<std::string>(std::string&)> check) {
    return CLI::Validator(
        [check = std::move(check)](std::string& text) -> std::string {
            if (auto refusal = check(text)) throw UsageError(*refusal);
            return {};
        },
        "");
}

// What --help says of one declaration.
std::string help_of(const OptionEntry& s) {
    const std::string fallback = s.fallback.empty() ? "" : "(default: " + s.fallback + ")";
    switch (s.kind) {
        case OptionEntry::Kind::number:
            return s.what + (s.required ? " (required)" : "") + "\n" +
                   std::string(s.rule->accepts) + (fallback.empty() ? "" : " " + fallback);
        case OptionEntry::Kind::date:
            return s.what + "\nas MM/DD/YYYY or YYYY-MM-DD" + (fallback.empty() ? "" : "\n" + fallback);
        case OptionEntry::Kind::choice: {
            // The default on a line of its own where the words leave it no
            // room in the help's column of 56.
            const std::string words = one_of(s.choices);
            if (fallback.empty()) return words;
            return words + (words.size() + 1 + fallback.size() > 56 ? "\n" : " ") + fallback;
        }
        case OptionEntry::Kind::flag:
        case OptionEntry::Kind::file:
        case OptionEntry::Kind::texts:
            break;
    }
    return s.what;
}

// Where the checked text of an option goes when not to its declaration's
// target: batch hands the subcommand's options on to every loan.
using Take = std::function<void(const OptionEntry&, const std::string&)>;

// The option of one declaration, its value checked by its validator and
// written to its target by its callback (or handed to `take`, a flag given
// as "true"). Every value of a repeatable option counts; any other given
// twice is refused after the parse (repeated()).
CLI::Option* add_option(CLI::App& app, const OptionEntry& s, const Take& take = nullptr) {
    const CLI::Validator check = refusing([s](std::string& text) { return refusal(s, text); });
    CLI::Option* option = nullptr;
    if (s.kind == OptionEntry::Kind::flag) {
        option = take ? app.add_flag_callback(s.name, [s, take] { take(s, "true"); }, s.what)
                      : app.add_flag(s.name, *s.flag, s.what);
    } else if (s.repeatable) {
        option = app.add_option_function<std::vector<std::string>>(
            s.name,
            [s, take](const std::vector<std::string>& texts) {
                for (const std::string& text : texts) take ? take(s, text) : store(s, text);
            },
            help_of(s));
        option->check(check)->type_name(s.metavar)->multi_option_policy(
            CLI::MultiOptionPolicy::TakeAll);
    } else if (take) {
        option = app.add_option_function<std::string>(
            s.name, [s, take](const std::string& text) { take(s, text); }, help_of(s));
        option->check(check);
    } else {
        switch (s.kind) {
            case OptionEntry::Kind::choice:
                // The word becomes its index on the way in.
                option = app.add_option(s.name, *s.choice, help_of(s));
                option->transform(refusing([s](std::string& text) -> std::optional<std::string> {
                    if (auto refused = refusal(s, text)) return refused;
                    const auto at = std::find(s.choices.begin(), s.choices.end(), text);
                    text = std::to_string(at - s.choices.begin());
                    return std::nullopt;
                }));
                break;
            case OptionEntry::Kind::file:
                option = app.add_option(s.name, *s.file, help_of(s));
                option->check(check);
                break;
            default:
                option = app.add_option_function<std::string>(
                    s.name, [s](const std::string& text) { store(s, text); }, help_of(s));
                option->check(check);
                break;
        }
    }
    if (s.kind != OptionEntry::Kind::flag && !s.repeatable)
        option->type_name(s.metavar)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    if (s.hidden) option->group("");
    return option;
}

// The options of one parser as declared, to be asked after the parse.
struct Declared {
    const OptionEntry* entry;
    CLI::Option* option;
};
using DeclaredOptions = std::vector<Declared>;

void add_options(CLI::App& app, const Options& options, DeclaredOptions& declared,
                 const Take& take = nullptr) {
    for (const OptionEntry& entry : options.entries())
        declared.push_back({&entry, add_option(app, entry, take)});
}

// The name of `entry` as the line gives it ("-o" or "--output").
std::string given_name(const OptionEntry& entry, const std::vector<std::string>& args) {
    const std::vector<std::string> names = names_of(entry);
    for (auto word = args.rbegin(); word != args.rend(); ++word)
        for (const std::string& n : names)
            if (*word == n || (word->starts_with(n + "=") && n.starts_with("--"))) return n;
    return names.back();
}

// What is said of the first option given more than once that takes one value.
std::optional<std::string> repeated(const DeclaredOptions& declared,
                                    const std::vector<std::string>& args) {
    for (const Declared& d : declared)
        if (!d.entry->repeatable && d.option->count() > 1)
            return given_name(*d.entry, args) + " is given more than once; " +
                   (d.entry->kind == OptionEntry::Kind::flag ? "give it once"
                                                             : "it takes one value");
    return std::nullopt;
}

// Every name of the declared options but the hidden ones, and help's.
std::vector<std::string> names_in(const DeclaredOptions& declared) {
    std::vector<std::string> out{"-h", "--help"};
    for (const Declared& d : declared)
        if (!d.entry->hidden)
            for (const std::string& n : names_of(*d.entry)) out.push_back(n);
    return out;
}

// One subcommand on the parser: its declared options, the options every
// subcommand has, and what it computes.
struct Parsed {
    const Subcommand* subcommand = nullptr;
    CLI::App* app = nullptr;
    Options options;
    DeclaredOptions declared;  // its own, in the order of options.entries(), then the common
    Compute compute;
    Options common_options;
    CommonOptions common;
};

void add_subcommand(CLI::App& root, Parsed& p, const Context& context) {
    const Subcommand& s = *p.subcommand;
    p.app = root.add_subcommand(std::string(s.name), std::string(s.description));
    p.app->allow_extras();
    p.app->get_formatter()->column_width(24);
    p.compute = s.declare(p.options, context);
    add_options(*p.app, p.options, p.declared);
    declare_common(p.common_options, p.common, s);
    add_options(*p.app, p.common_options, p.declared);
    p.app->footer(formats_help(s) + tables_help(s) + std::string(kExitStatus));
}

// batch on the parser: its own options on it and again on each of its
// subcommands (either --help lists them), and each subcommand's own options,
// checked here and handed on to every loan.
struct BatchSub {
    const Subcommand* subcommand = nullptr;
    CLI::App* app = nullptr;
    Options options;
    Compute unused;  // holds the targets of the declarations
    DeclaredOptions declared;  // batch's own again, then the subcommand's
};

struct Batch {
    CLI::App* app = nullptr;
    Options options;
    BatchRun run;
    std::vector<std::unique_ptr<BatchSub>> subs;
    DeclaredOptions declared;

    const BatchSub* chosen() const {
        for (const auto& sub : subs)
            if (sub->app->parsed()) return sub.get();
        return nullptr;
    }
};

CLI::App* add_batch_app(CLI::App& parent, std::string_view name, std::string_view description,
                        const Options& batch_options, DeclaredOptions& declared) {
    CLI::App* app = parent.add_subcommand(std::string(name), std::string(description));
    app->allow_extras();
    app->get_formatter()->column_width(24);
    app->footer(std::string(kBatchAbout));
    add_options(*app, batch_options, declared);
    return app;
}

// `only`: the one subcommand the line names, or none to build them all.
void add_batch(CLI::App& root, Batch& b, const Context& context, const Subcommand* only) {
    declare_batch(b.options, b.run.options);
    b.app = add_batch_app(root, kBatchName, kBatchSummary, b.options, b.declared);
    b.app->require_subcommand(1);
    const Take take = [&b](const OptionEntry& entry, const std::string& text) {
        b.run.shared.emplace_back(entry.name.substr(2), text);
    };
    for (const Subcommand* s : subcommands()) {
        if (only && s != only) continue;
        auto& sub = *b.subs.emplace_back(std::make_unique<BatchSub>());
        sub.subcommand = s;
        sub.app = add_batch_app(*b.app, s->name, s->description, b.options, sub.declared);
        sub.unused = s->declare(sub.options, context);
        add_options(*sub.app, sub.options, sub.declared, take);
    }
}

// What batch says of a line without its subcommand, or of a word it does
// not take.
std::string batch_refusal(const Batch& b) {
    const std::vector<std::string> extra = b.app->remaining();
    const std::vector<std::string> names = subcommand_names();
    if (extra.empty()) return "a subcommand is missing; it takes " + one_of(names);
    if (extra.front().starts_with('-'))
        return "unknown option '" + extra.front() + "'" +
               did_you_mean(extra.front(), names_in(b.declared));
    const std::string guess = did_you_mean(extra.front(), names);
    return "'" + extra.front() + "' is no subcommand" +
           (guess.empty() ? "; it takes " + one_of(names) : guess);
}

// "--bogus" is an unknown option and "paymnt" an unknown subcommand of the
// program, or an unexpected word after one; either with the name it may
// have meant among `options` (and `subcommands`).
std::string unknown(const std::string& word, const std::vector<std::string>& options,
                    const std::vector<std::string>& subcommands = {}) {
    if (word.starts_with('-')) return "unknown option '" + word + "'" + did_you_mean(word, options);
    if (!subcommands.empty())
        return "unknown subcommand '" + word + "'" + did_you_mean(word, subcommands);
    return "unexpected argument '" + word + "'" + did_you_mean(word, options);
}

bool is_help(const std::string& word) {
    return word == "-h" || word == "--help";
}

// The words of a line that asks for help: the program's name, the
// subcommand the line names (and the one batch answers), and --help, so
// that a help anywhere on a line is answered whatever else it holds.
std::vector<std::string> help_line(const std::vector<std::string>& line) {
    std::vector<std::string> out{line.front()};
    const auto at = std::find_if(line.begin() + 1, line.end(),
                                 [](const std::string& word) { return is_subcommand(word); });
    if (at != line.end()) out.push_back(*at);
    if (at != line.end() && *at == kBatchName) {
        Options batch_options;
        BatchOptions unused;
        declare_batch(batch_options, unused);
        const auto takes_value = [&](const std::string& word) {
            for (const OptionEntry& entry : batch_options.entries())
                for (const std::string& n : names_of(entry))
                    if (n == word) return entry.kind != OptionEntry::Kind::flag;
            return false;
        };
        for (auto word = at + 1; word != line.end(); ++word) {
            if (word->starts_with('-')) {
                if (takes_value(*word) && word + 1 != line.end()) ++word;
                continue;
            }
            if (subcommand_named(*word)) out.push_back(*word);
            break;
        }
    }
    out.emplace_back("--help");
    return out;
}

}  // namespace

bool is_subcommand(std::string_view word) {
    return word == kBatchName || subcommand_named(word) != nullptr;
}

std::string subcommand_list() {
    const auto line = [](std::string_view name, std::string_view description) {
        return "  " + std::string(name) + std::string(10 - name.size(), ' ') +
               std::string(description) + "\n";
    };
    std::string out;
    for (const Subcommand* s : subcommands()) out += line(s->name, s->description);
    return out + line(kBatchName, kBatchSummary);
}

namespace {

// The line `args` (without its "--" and what follows) parsed and answered;
// `after` is what followed "--", which no subcommand takes.
Outcome answer(const std::vector<std::string>& args, const std::vector<std::string>& after,
               const Io& io) {
    if (args.size() <= 1) {
        if (after.empty()) return {};
        return {.status = refuse(io, "", "unexpected argument '" + after.front() +
                                             "' after --, which ends the options")};
    }
    const Context context{io.today};
    // A subcommand's plain line needs no parser (most of the work of a short
    // run is building it); the parser reads every other line.
    if (const Subcommand* s = subcommand_named(args[1]); s && after.empty())
        if (const auto status = answer_quick_line(*s, args, context, io)) return {.status = *status};

    CLI::App root{"Pelverin loan calculator", "pelverin"};
    root.require_subcommand(0, 1);
    root.allow_extras();
    root.set_help_flag(kHelpNames, "print this text and exit");
    Options program_options;
    ProgramOptions program;
    declare_program(program_options, program);
    DeclaredOptions program_declared;
    add_options(root, program_options, program_declared);
    const bool& no_mouse = program.no_mouse;
    const bool& version = program.version;

    // A line that names its subcommand first needs only that one's options
    // built (most of the work of a short run), and batch only the one it
    // answers; a line with no word that names one (--no-mouse on the way to
    // the screens, --help, --version) needs none; any other line gets them
    // all, to be told which it names.
    const auto named = [&](const Subcommand* s) { return args[1] == s->name; };
    const bool batch_named = args[1] == kBatchName;
    const bool one = is_subcommand(args[1]);
    const bool any = std::any_of(args.begin() + 1, args.end(),
                                 [](const std::string& word) { return is_subcommand(word); });
    std::vector<std::unique_ptr<Parsed>> parsed;
    for (const Subcommand* s : subcommands()) {
        if (!any || (one && !named(s))) continue;
        auto& p = parsed.emplace_back(std::make_unique<Parsed>());
        p->subcommand = s;
        add_subcommand(root, *p, context);
    }
    std::unique_ptr<Batch> batch;
    if ((any && !one) || batch_named) {
        batch = std::make_unique<Batch>();
        add_batch(root, *batch, context, args.size() > 2 ? subcommand_named(args[2]) : nullptr);
    }
    const auto chosen = [&]() -> Parsed* {
        for (auto& p : parsed)
            if (p->app->parsed()) return p.get();
        return nullptr;
    };
    const auto in_batch = [&] { return batch && batch->app->parsed(); };
    const auto name_of = [&]() -> std::string_view {
        if (in_batch()) return kBatchName;
        const Parsed* p = chosen();
        return p ? p->subcommand->name : std::string_view{};
    };

    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    try {
        root.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        io.out << (chosen() || in_batch() ? root.help() : program_help());
        return {.status = kDone};
    } catch (const CLI::RequiredError& e) {
        // batch without its subcommand, or with a word for one that is none.
        if (in_batch() && !batch->chosen())
            return {.status = refuse(io, kBatchName, batch_refusal(*batch))};
        return {.status = refuse(io, name_of(), e.what())};
    } catch (const CLI::ArgumentMismatch& e) {
        // "--amount: 1 required A missing" says it in the parser's words (a
        // repeated option is no mismatch: the last one counts).
        const std::string what = e.what();
        return {.status = refuse(io, name_of(), what.substr(0, what.find(':')) + " needs a value")};
    } catch (const CLI::ConversionError& e) {
        // A flag given a value it cannot take ("--schedule=maybe"): the
        // parser says "Could not convert: --schedule = maybe".
        const std::string what = e.what();
        const auto colon = what.find(": ");
        const auto equals = what.find(" = ");
        if (colon == std::string::npos || equals == std::string::npos || equals < colon)
            return {.status = refuse(io, name_of(), what)};
        return {.status = refuse(io, name_of(),
                                 what.substr(colon + 2, equals - colon - 2) + ": '" +
                                     what.substr(equals + 3) +
                                     "' is not accepted; it is given alone (or as =true or =false)")};
    } catch (const CLI::ParseError& e) {
        return {.status = refuse(io, name_of(), e.what())};
    } catch (const UsageError& e) {
        return {.status = refuse(io, name_of(), e.what())};
    }

    const auto after_dashes = [&](std::string_view name) {
        return refuse(io, name, "unexpected argument '" + after.front() +
                                    "' after --, which ends the options");
    };
    if (!root.remaining().empty()) {
        std::vector<std::string> commands = subcommand_names();
        commands.emplace_back(kBatchName);
        return {.status = refuse(io, "", unknown(root.remaining().front(),
                                                 names_in(program_declared), commands))};
    }
    if (auto refused = repeated(program_declared, args)) return {.status = refuse(io, "", *refused)};
    if (in_batch()) {
        const BatchSub* sub = batch->chosen();
        if (!sub || !batch->app->remaining().empty())
            return {.status = refuse(io, kBatchName, batch_refusal(*batch))};
        if (!sub->app->remaining().empty())
            return {.status = refuse(io, kBatchName,
                                     unknown(sub->app->remaining().front(), names_in(sub->declared)))};
        DeclaredOptions both = batch->declared;
        both.insert(both.end(), sub->declared.begin(), sub->declared.end());
        if (auto refused = repeated(both, args)) return {.status = refuse(io, kBatchName, *refused)};
        // batch's own options count before its subcommand and after it alike.
        for (const Declared& d : batch->declared)
            for (const Declared& again : sub->declared)
                if (d.entry->name == again.entry->name && d.option->count() + again.option->count() > 1)
                    return {.status = refuse(io, kBatchName,
                                             given_name(*d.entry, args) +
                                                 " is given more than once; it takes one value")};
        if (!after.empty()) return {.status = after_dashes(kBatchName)};
        batch->run.subcommand = sub->subcommand;
        for (const OptionEntry& entry : sub->options.entries())
            batch->run.fields.push_back(entry.name.substr(2));
        return {.status = run_batch(batch->run, io)};
    }
    Parsed* p = chosen();
    if (!p) {
        if (!after.empty()) return {.status = after_dashes("")};
        if (version) {
            io.out << kRelease;
            return {.status = kDone};
        }
        return {.no_mouse = no_mouse};
    }
    const std::string_view name = p->subcommand->name;
    if (!p->app->remaining().empty())
        return {.status = refuse(io, name, unknown(p->app->remaining().front(), names_in(p->declared)))};
    if (auto refused = repeated(p->declared, args)) return {.status = refuse(io, name, *refused)};
    if (!after.empty()) return {.status = after_dashes(name)};
    for (const Declared& d : p->declared) {
        if (!d.entry->required || d.option->count() > 0) continue;
        return {.status = refuse(io, name, missing(*d.entry))};
    }
    return {.status = execute_with(*p->subcommand, p->compute, p->common, io)};
}

}  // namespace

Outcome command_line(const std::vector<std::string>& args, const Io& io) {
    // The program's name alone asks for the screens: nothing to parse, and no
    // parser to build on the way to the first frame.
    if (args.size() <= 1) return {};
    // "--" ends the options; a help before it answers the line, whatever
    // else the line holds.
    const auto dashes = std::find(args.begin() + 1, args.end(), "--");
    const std::vector<std::string> line(args.begin(), dashes);
    const std::vector<std::string> after(dashes == args.end() ? dashes : dashes + 1, args.end());
    if (std::any_of(line.begin() + 1, line.end(), is_help)) return answer(help_line(line), {}, io);
    return answer(line, after, io);
}

int run(const std::vector<std::string>& args, const Io& io) {
    const Outcome outcome = command_line(args, io);
    if (outcome.status) return *outcome.status;
    return refuse(io, "", "no subcommand given");
}

}  // namespace cli
