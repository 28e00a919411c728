#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace cli {

// A table of rows that each have a `name` (the subcommands, the formats):
// the rows as the list of pointers that callers walk, and the row called
// `name`, or none.
template <class Row, std::size_t N>
constexpr std::array<const Row*, N> pointers_to(const Row (&rows)[N]) {
    std::array<const Row*, N> out{};
    for (std::size_t k = 0; k < N; ++k) out[k] = &rows[k];
    return out;
}

template <class Row, std::size_t N>
const Row* row_named(const Row (&rows)[N], std::string_view name) {
    for (const Row& row : rows)
        if (row.name == name) return &row;
    return nullptr;
}

template <class Row>
const Row* row_named(std::span<const Row* const> rows, std::string_view name) {
    for (const Row* row : rows)
        if (row->name == name) return row;
    return nullptr;
}

}  // namespace cli
