#include "cli/subcommand.h"

#include <algorithm>

namespace cli {

// Each is defined in the file of its name.
extern const Subcommand payment_subcommand;
extern const Subcommand balance_subcommand;
extern const Subcommand compare_subcommand;
extern const Subcommand payback_subcommand;
extern const Subcommand dropin_subcommand;
extern const Subcommand interest_subcommand;
extern const Subcommand rate_subcommand;
extern const Subcommand amount_subcommand;
extern const Subcommand apr_subcommand;

namespace {

const Subcommand* const kSubcommands[] = {
    &payment_subcommand, &balance_subcommand, &compare_subcommand,
    &payback_subcommand, &dropin_subcommand,  &interest_subcommand, &rate_subcommand,
    &amount_subcommand,  &apr_subcommand,
};

}  // namespace

std::span<const Subcommand* const> subcommands() {
    return kSubcommands;
}

const Subcommand* subcommand_named(std::string_view name) {
    const auto it = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                 [&](const Subcommand* s) { return s->name == name; });
    return it == std::end(kSubcommands) ? nullptr : *it;
}

}  // namespace cli
