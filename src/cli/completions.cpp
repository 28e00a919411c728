/*
 * Builds the text of a bash, zsh or fish completion script for `pelverin` from the same
 * declarations the command-line parser uses, so the options offered follow the options declared.
 * The declare functions fill throwaway Options objects, words_of turns their entries into Word
 * values, and each shell's writer formats those words in its own syntax. Every call rebuilds the
 * script from nothing; the only state the functions share is the constant help word.
 * completion_script at the end picks the writer.
 */
#include "cli/completions.h"

#include <vector>

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/subcommand.h"

namespace cli {

namespace {

// An option as a completion offers it.
struct Word {
    std::vector<std::string> names{};  // "-o", "--output"
    std::string what{};                // one line
    // Each writer uses this to tell a switch from an option whose next word must not be completed
    // as another option.
    bool takes_value = false;
    bool file = false;
    // Empty when the value is not limited to a list. bash_block and zsh_entry test `file` first,
    // so a file option completes file names even if it has choices.
    std::vector<std::string> choices{};
};

// A subcommand: its words, and for batch the subcommands it takes.
struct Command {
    std::string name;
    std::string description{};
    std::vector<Word> words{};
};

// Works on its own copy and swaps character for character, so "a\nb" becomes "a b". The zsh and
// fish writers put a description inside an entry that has to stay on one line.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Every kind but a flag counts as taking a value, so a new kind of option entry is treated as
// valued unless it is excluded here. An option declared without a description but with choices is
// described by those choices instead.
Word word_of(const OptionEntry& s) {
    Word w{.names = names_of(s), .what = one_line(s.what)};
    w.takes_value = s.kind != OptionEntry::Kind::flag;
    w.file = s.kind == OptionEntry::Kind::file;
    w.choices = s.choices;
    if (w.what.empty() && !s.choices.empty()) w.what = one_of(s.choices);
    return w;
}

// Added by hand through with_help, after the words read from the declarations. zsh_entry
// recognises it by its two names with "--help" second, so their order matters.
const Word kHelp{.names = {"-h", "--help"}, .what = "print the help and exit"};

// Keeps the order of declaration and leaves hidden options out, so no script offers them.
std::vector<Word> words_of(const Options& o) {
    std::vector<Word> out;
    for (const OptionEntry& s : o.entries())
        if (!s.hidden) out.push_back(word_of(s));
    return out;
}

// The options a subcommand declares itself, as batch takes them for every loan.
std::vector<Word> own_words(const Subcommand& s) {
    Options o;
    // Any valid day serves: only the declarations are read.
    const Compute unused = s.declare(o, {*values::Date::from_ymd(2000, 1, 1)});
    return words_of(o);
}

// The words of one of the declarations of options besides a subcommand's.
template <class Target>
std::vector<Word> words_of(void (*declare)(Options&, Target&)) {
    // Target is deduced from the declare function passed in. Both locals outlive the reading of
    // the entries, and the returned words own their strings, so nothing refers to them afterwards.
    Options o;
    Target target;
    declare(o, target);
    return words_of(o);
}

std::vector<Word> with_help(std::vector<Word> words) {
    words.push_back(kHelp);
    return words;
}

std::vector<Word> program_words() {
    return with_help(words_of(declare_program));
}

std::vector<Command> commands() {
    std::vector<Command> out;
    for (const Subcommand* s : subcommands()) {
        Command c{.name = std::string(s->name), .description = std::string(s->description)};
        c.words = own_words(*s);
        Options common;
        CommonOptions targets;
        // The shared options are declared into an Options of their own and appended after the
        // subcommand's, with help last. The subcommand is passed in, so what is declared may
        // depend on it.
        declare_common(common, targets, *s);
        for (const Word& w : words_of(common)) c.words.push_back(w);
        c.words = with_help(std::move(c.words));
        out.push_back(std::move(c));
    }
    return out;
}

// batch's own options, declared as its parser declares them.
std::vector<Word> batch_words() {
    return with_help(words_of(declare_batch));
}

// What `pelverin batch SUBCOMMAND` takes: batch's own words and the subcommand's.
std::vector<Word> batch_words(const Subcommand& s) {
    // Help is already among batch's own words, so it is not added again. The options from
    // declare_common are left out here, unlike in commands().
    std::vector<Word> words = batch_words();
    for (const Word& w : own_words(s)) words.push_back(w);
    return words;
}

// One arm of a `case` of bash or zsh: the pattern at `indent`, the body (its
// lines indented already) and the ";;" under it.
std::string case_arm(const std::string& indent, const std::string& pattern,
                     const std::string& body) {
    // The indentation is copied from the body's first line: with the pattern at 8 spaces and the
    // body at 12, the ";;" lands at 12 too. The body must end with a newline, or the ";;" would
    // join its last line.
    const std::string body_indent = body.substr(0, body.find_first_not_of(' '));
    return indent + pattern + ")\n" + body + body_indent + ";;\n";
}

std::string joined(const std::vector<std::string>& words, const char* between = " ") {
    std::string out;
    // The separator goes in only once something has been written, so {"a", "b"} gives "a b" and an
    // empty list gives an empty string.
    for (const std::string& w : words) out += (out.empty() ? "" : between) + w;
    return out;
}

std::vector<std::string> all_names(const std::vector<Word>& words) {
    std::vector<std::string> out;
    for (const Word& w : words) out.insert(out.end(), w.names.begin(), w.names.end());
    return out;
}

// ---- bash

// The names of the options of `words` that take a value, as a pattern of a
// `case` ("--input|-o|--output").
std::string valued_names(const std::vector<Word>& words) {
    std::vector<std::string> names;
    for (const Word& w : words)
        if (w.takes_value) names.insert(names.end(), w.names.begin(), w.names.end());
    return joined(names, "|");
}

// What bash offers after the words of one command: the value of the option
// before the cursor (the same after "--option="), or the options.
std::string bash_block(const std::vector<Word>& words, const std::string& indent) {
    std::string out = indent + "case $prev in\n";
    // Options whose value can't be listed are gathered into a single arm that returns without
    // offers; otherwise bash would go on to suggest option names where a value belongs.
    std::vector<std::string> plain_values;
    for (const Word& w : words) {
        if (!w.takes_value) continue;
        const std::string names = joined(w.names, "|");
        if (w.file)
            out += indent + "    " + names + ") _filedir; return ;;\n";
        else if (!w.choices.empty())
            out += indent + "    " + names + ") COMPREPLY=($(compgen -W \"" + joined(w.choices) +
                   "\" -- \"$cur\")); return ;;\n";
        else
            plain_values.push_back(names);
    }
    // Skipped when there are none, since an arm with an empty pattern is a syntax error in bash.
    if (!plain_values.empty()) out += indent + "    " + joined(plain_values, "|") + ") return ;;\n";
    out += indent + "esac\n";
    // An option split from its value has nothing more to offer.
    out += indent + "$split && return\n";
    out += indent + "COMPREPLY=($(compgen -W \"" + joined(all_names(words)) + "\" -- \"$cur\"))\n";
    return out;
}

std::string bash() {
    // batch's own options come before its subcommand as well as after it:
    // the word after one that takes a value is that value.
    std::string out =
        "# bash completion for pelverin -*- shell-script -*-\n"
        "# Made by the program from its command-line definition.\n"
        "_pelverin()\n"
        "{\n"
        "    local cur prev words cword split\n"
        "    _init_completion -s || return\n"
        "\n"
        "    local command=\"\" sub=\"\" i\n"
        "    for ((i = 1; i < cword; i++)); do\n"
        "        if [[ -z $command ]]; then\n"
        "            [[ ${words[i]} == -* ]] || command=${words[i]}\n"
        "        elif [[ $command == " + std::string(kBatchName) + " && -z $sub ]]; then\n"
        "            case ${words[i]} in\n"
        "                " + valued_names(batch_words()) + ") ((i++)) ;;\n"
        "                -*) ;;\n"
        "                *) sub=${words[i]} ;;\n"
        "            esac\n"
        "        fi\n"
        "    done\n"
        "\n"
        "    case $command in\n"
        "        \"\")\n"
        "            COMPREPLY=($(compgen -W \"" +
        joined(all_names(program_words())) + " " + joined(subcommand_names()) + " " +
        std::string(kBatchName) +
        "\" -- \"$cur\"))\n"
        "            ;;\n";
    for (const Command& c : commands()) {
        out += case_arm("        ", c.name, bash_block(c.words, "            "));
    }
    // Before its subcommand, batch offers its own options and their values,
    // and the subcommands.
    std::string before = bash_block(batch_words(), "                    ");
    // Must equal the last line bash_block writes, apart from its indentation. If the two drift
    // apart, find returns npos and replace throws std::out_of_range. The lines for choices start
    // alike but end in "return ;;", so they don't match.
    const std::string options_line = "COMPREPLY=($(compgen -W \"" +
                                     joined(all_names(batch_words())) + "\" -- \"$cur\"))\n";
    before.replace(before.find(options_line), options_line.size(),
                   "if [[ $cur == -* ]]; then\n                        " + options_line +
                       "                    else\n                        COMPREPLY=($(compgen -W \"" +
                       joined(subcommand_names()) + "\" -- \"$cur\"))\n                    fi\n");
    out += "        " + std::string(kBatchName) +
           ")\n"
           "            case $sub in\n";
    // An empty sub means no subcommand has been typed yet.
    out += case_arm("                ", "\"\"", before);
    for (const Subcommand* s : subcommands()) {
        out += case_arm("                ", std::string(s->name),
                        bash_block(batch_words(*s), "                    "));
    }
    out +=
        "            esac\n"
        "            ;;\n"
        "    esac\n"
        "} && complete -F _pelverin pelverin\n";
    return out;
}

// ---- zsh

std::string zsh_quoted(const std::string& text) {
    // The text ends up inside a single-quoted word, where a quote can only be written by closing,
    // escaping and reopening: loan's becomes loan'\''s. Brackets and backslashes get a backslash
    // because zsh_entry puts the description between [ and ].
    std::string out;
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else if (c == '[' || c == ']' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out;
}

// One option for _arguments. A value follows as the next word or, after
// "=" (a long name) or at once (a short one), in the same word.
std::string zsh_entry(const Word& w) {
    std::string out = "    ";
    const bool help = w.names.size() == 2 && w.names[1] == "--help";
    // This list rules out all other options and arguments once help is on the line.
    if (help) out += "'(- *)'";
    else if (w.names.size() > 1) out += "'(" + joined(w.names) + ")'";
    // A copy, because the exclusion list above needs the bare names without the "=" or "+" suffix.
    std::vector<std::string> names = w.names;
    if (w.takes_value)
        for (std::string& n : names) n += n.starts_with("--") ? "=" : "+";
    if (names.size() > 1) out += "{" + joined(names, ",") + "}'";
    else out += "'" + names.front();
    out += "[" + zsh_quoted(w.what) + "]";
    if (w.takes_value) {
        if (w.file) out += ":file:_files";
        else if (!w.choices.empty()) out += ":value:(" + joined(w.choices) + ")";
        else out += ":value: ";
    }
    return out + "'";
}

std::string zsh_arguments(const std::vector<Word>& words, const std::string& indent) {
    std::string out = indent + "_arguments -s -S";
    // The continuation backslash is written before each entry rather than after it, so the last
    // line carries none and the command ends there.
    for (const Word& w : words) out += " \\\n" + indent + zsh_entry(w);
    return out + "\n";
}

std::string zsh() {
    std::string out =
        "#compdef pelverin\n"
        "# zsh completion for pelverin, made by the program from its command-line\n"
        "# definition.\n"
        "\n";
    for (const Command& c : commands()) {
        out += "_pelverin_" + c.name + "() {\n";
        out += zsh_arguments(c.words, "  ");
        out += "}\n\n";
    }
    // batch: its own options before its subcommand, then the subcommand's
    // function with the words from the subcommand on.
    for (const Subcommand* s : subcommands()) {
        out += "_pelverin_batch_" + std::string(s->name) + "() {\n";
        out += zsh_arguments(batch_words(*s), "  ");
        out += "}\n\n";
    }
    out += "_pelverin_batch() {\n"
           "  local curcontext=$curcontext state line\n"
           "  _arguments -C -s -S";
    for (const Word& w : batch_words()) out += " \\\n  " + zsh_entry(w);
    // The double colon in '*::' makes zsh narrow $words to the remaining arguments, so $words[1]
    // is the subcommand and the function called for it sees a line that starts with its own name.
    out += " \\\n"
           "    '1:subcommand:(" + joined(subcommand_names()) + ")' \\\n"
           "    '*:: :->option' && return\n"
           "  case $state in\n"
           "    option)\n"
           "      case $words[1] in\n";
    for (const Subcommand* s : subcommands())
        out += "        " + std::string(s->name) + ") _pelverin_batch_" + std::string(s->name) +
               " ;;\n";
    out += "      esac\n"
           "      ;;\n";
    out += "  esac\n"
           "}\n\n"
           "_pelverin() {\n"
           "  local -a commands\n"
           "  commands=(\n";
    // _describe splits each entry at the colon into the name and its description.
    for (const Subcommand* s : subcommands())
        out += "    '" + std::string(s->name) + ":" + zsh_quoted(std::string(s->description)) + "'\n";
    out += "    '" + std::string(kBatchName) + ":" + zsh_quoted(std::string(kBatchSummary)) + "'\n";
    out += "  )\n"
           "  local curcontext=$curcontext state line\n"
           "  _arguments -C";
    for (const Word& w : program_words()) out += " \\\n  " + zsh_entry(w);
    out += " \\\n"
           "    '1: :->command' \\\n"
           "    '*:: :->option' && return\n"
           "  case $state in\n"
           "    command) _describe -t commands 'pelverin subcommand' commands ;;\n"
           "    option)\n"
           "      case $words[1] in\n";
    for (const Command& c : commands()) out += "        " + c.name + ") _pelverin_" + c.name + " ;;\n";
    // The closing call comes after all the definitions: when zsh first autoloads the script it
    // runs the whole body, which has to define the functions and also answer that first
    // completion.
    out += "        " + std::string(kBatchName) + ") _pelverin_batch ;;\n"
           "      esac\n"
           "      ;;\n"
           "  esac\n"
           "}\n\n"
           "_pelverin \"$@\"\n";
    return out;
}

// ---- fish

std::string fish_quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Within single quotes fish reads a backslash as an escape only before a quote or another
        // backslash, so loan's becomes 'loan\'s'.
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

std::string fish_line(const std::string& condition, const Word& w) {
    std::string out = "complete -c pelverin -n " + fish_quoted(condition);
    // The dashes are cut because fish takes bare names: -o and --output become " -s o -l output".
    for (const std::string& n : w.names)
        out += n.starts_with("--") ? " -l " + n.substr(2) : " -s " + n.substr(1);
    // The script turns file names off for the whole command with its first `complete -f`, so -F
    // turns them back on for this option. -x requires a value and offers no files.
    if (w.file) out += " -r -F";
    else if (w.takes_value) out += " -x";
    if (!w.choices.empty()) out += " -a " + fish_quoted(joined(w.choices));
    return out + " -d " + fish_quoted(w.what) + "\n";
}

std::string fish() {
    const std::string batch(kBatchName);
    std::string out =
        "# fish completion for pelverin, made by the program from its command-line\n"
        "# definition.\n"
        "complete -c pelverin -f\n";
    for (const Word& w : program_words()) out += fish_line("__fish_use_subcommand", w);
    for (const Subcommand* s : subcommands())
        out += "complete -c pelverin -n __fish_use_subcommand -a " + std::string(s->name) +
               " -d " + fish_quoted(std::string(s->description)) + "\n";
    out += "complete -c pelverin -n __fish_use_subcommand -a " + batch + " -d " +
           fish_quoted(std::string(kBatchSummary)) + "\n";
    for (const Command& c : commands()) {
        // Without the second half, `pelverin batch compare` would also offer the options that
        // compare takes only when run by itself.
        const std::string condition =
            "__fish_seen_subcommand_from " + c.name + "; and not __fish_seen_subcommand_from " + batch;
        for (const Word& w : c.words) out += fish_line(condition, w);
    }
    const std::string names = joined(subcommand_names());
    // Offers the subcommand names after batch until one of them is on the line.
    out += "complete -c pelverin -n " +
           fish_quoted("__fish_seen_subcommand_from " + batch +
                       "; and not __fish_seen_subcommand_from " + names) +
           " -a " + fish_quoted(names) + "\n";
    for (const Word& w : batch_words())
        out += fish_line("__fish_seen_subcommand_from " + batch, w);
    // Uses own_words, not batch_words(*s): the loop above already offers batch's options both
    // before and after the subcommand, and they would be declared twice.
    for (const Subcommand* s : subcommands())
        for (const Word& w : own_words(*s))
            out += fish_line("__fish_seen_subcommand_from " + batch +
                                 "; and __fish_seen_subcommand_from " + std::string(s->name),
                             w);
    return out;
}

}  // namespace

// The name must match exactly, in lower case. Any other name gives an empty string, which a caller
// can test for.
std::string completion_script(std::string_view shell) {
    if (shell == "bash") return bash();
    if (shell == "zsh") return zsh();
    if (shell == "fish") return fish();
    return {};
}

}  // namespace cli
