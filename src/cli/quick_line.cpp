/*
 * Reads a subcommand's words against its declared options in three passes: match each word to an
 * entry, check the values, then store them and execute. Any doubt in the first two passes returns
 * nullopt, and nothing has been stored by then. The matches hold pointers into the option lists
 * and the argument vector, so both must stay unchanged until the values are stored.
 */
#include "cli/quick_line.h"

#include <cstddef>
#include <string_view>

#include "cli/execute.h"
#include "cli/options.h"

namespace cli {

namespace {

// The entry of `options` one of whose names is `name`, or none.
const OptionEntry* named(const Options& options, std::string_view name) {
    // The first match wins, so the order of declaration decides if two entries share a name.
    for (const OptionEntry& entry : options.entries())
        if (answers_to(entry, name)) return &entry;
    return nullptr;
}

// An option's value as the line gives it.
struct Given {
    const OptionEntry* entry;
    const std::string* text;  // none for a flag
    // The part after '=' in "--name=VALUE", a view into the argument; text_of() reads it only when
    // `text` is null.
    std::string_view after_equals;
};

}  // namespace

std::optional<int> answer_quick_line(const Subcommand& s, const std::vector<std::string>& args,
                                     const Context& context, const Io& io) {
    Options own;
    const Compute compute = s.declare(own, context);
    Options common_options;
    CommonOptions common;
    declare_common(common_options, common, s);

    std::vector<Given> given;
    given.reserve(args.size());
    for (std::size_t k = 2; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word.size() < 2 || word[0] != '-') return std::nullopt;
        const bool long_name = word[1] == '-';
        // A short name isn't split at '=', so "-o=x" counts as a name of four characters and is
        // given up below.
        const std::size_t equals = long_name ? word.find('=') : std::string::npos;
        const std::string_view name = std::string_view(word).substr(0, equals);
        if (!long_name && name.size() != 2) return std::nullopt;  // "-oFILE", "-xy"
        // The subcommand's own options are searched first, so one of them hides a common option of
        // the same name.
        const OptionEntry* entry = named(own, name);
        if (!entry) entry = named(common_options, name);
        if (!entry) return std::nullopt;
        const bool flag = entry->kind == OptionEntry::Kind::flag;
        if (flag) {
            if (equals != std::string::npos) return std::nullopt;  // "--schedule=yes"
            given.push_back({entry, nullptr, {}});
            continue;
        }
        Given g{entry, nullptr, {}};
        if (equals != std::string::npos) {
            g.after_equals = std::string_view(word).substr(equals + 1);
            if (g.after_equals.empty() || g.after_equals.front() == '-') return std::nullopt;
        } else {
            if (k + 1 == args.size()) return std::nullopt;
            const std::string& value = args[++k];
            // A value that is also a subcommand's name is left to the parser, as is a missing one.
            if (value.empty() || value.front() == '-' || is_subcommand(value)) return std::nullopt;
            g.text = &value;
        }
        given.push_back(g);
    }

    // Each value checked as the parser checks it, and no option that takes
    // one value given twice; the required ones given.
    const auto text_of = [](const Given& g) {
        return g.text ? *g.text : std::string(g.after_equals);
    };
    // Entries are compared by address, so two different names of one option still count as giving
    // it twice.
    for (std::size_t k = 0; k < given.size(); ++k) {
        const OptionEntry& entry = *given[k].entry;
        if (!entry.repeatable)
            for (std::size_t j = 0; j < k; ++j)
                if (given[j].entry == &entry) return std::nullopt;
        if (entry.kind != OptionEntry::Kind::flag && refusal(entry, text_of(given[k])))
            return std::nullopt;
    }
    // Only the subcommand's own entries are checked for being required; the common ones are not
    // looked at here.
    for (const OptionEntry& entry : own.entries()) {
        if (!entry.required) continue;
        bool found = false;
        for (const Given& g : given) found = found || g.entry == &entry;
        if (!found) return std::nullopt;
    }

    // Stored in the order of the declarations, as the parser runs its options.
    for (const Options* options : {&own, &common_options})
        for (const OptionEntry& entry : options->entries())
            for (const Given& g : given)
                if (g.entry == &entry)
                    store(entry, entry.kind == OptionEntry::Kind::flag ? std::string() : text_of(g));
    return execute_with(s, compute, common, io);
}

}  // namespace cli
