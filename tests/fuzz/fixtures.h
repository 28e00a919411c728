#pragma once

#include <cstdint>
#include <string>

#include "platform/dbf_table.h"

namespace fuzz {

// The table the index harness reads indexes against: printer models with
// equal names and a lower-case one, as the index tests use; its file's bytes
// and size (an index records the size of the table it was built for).
struct IndexedTable {
    std::string bytes;
    std::uint64_t file_size = 0;
    platform::DbfTable table;
};

const IndexedTable& indexed_table();

}  // namespace fuzz
