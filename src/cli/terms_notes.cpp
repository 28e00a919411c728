#include "cli/terms_notes.h"

#include <string_view>

namespace cli {

namespace {

// How a number of payments a year is said, in the order of kPerYearWords.
constexpr std::string_view kEvery[] = {"once a year",     "every 6 months", "every 3 months",
                                       "every 2 months",  "every month",    "twice a month",
                                       "every 2 weeks",   "every week"};

}  // namespace

std::vector<std::string> terms_notes(const TermsInput& terms) {
    std::vector<std::string> out;
    const TermsInput monthly{};
    if (terms.per_year != monthly.per_year || terms.accelerated) {
        const std::string_view n = kPerYearWords[terms.per_year];
        std::string line = std::string(n) + (n == "1" ? " payment" : " payments") + " a year (" +
                           std::string(kEvery[terms.per_year]) + ")";
        if (terms.accelerated)
            line += std::string(", accelerated: ") + (n == "26" ? "half" : "a quarter of") +
                    " the monthly payment";
        out.push_back(line);
    }
    return out;
}

}  // namespace cli
