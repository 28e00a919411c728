#pragma once

#include <string_view>

namespace cli {

// A first column put before a result's own: a batch's loan number.
struct LeadColumn {
    std::string_view key;    // in the header row, or the JSON member's name
    std::string_view value;  // in every other row, or the member's value as written
};

}  // namespace cli
