#include <string>
#include <string_view>

#include "fuzz/fixtures.h"
#include "fuzz/harnesses.h"
#include "platform/name_index.h"

namespace fuzz {

// The index reader on any bytes against a fixed table: an order it accepts is
// the one true order of the table (every record once, in key order, equal keys
// in file order); anything else is refused with a reason.
int name_index(const std::uint8_t* data, std::size_t size) {
    const IndexedTable& t = indexed_table();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto order = platform::decode_name_order(bytes, t.table, 0, t.file_size, why);
    if (!order) {
        check(!why.empty(), "a refused index says why");
        return 0;
    }
    check(*order == platform::sort_by_key(t.table, 0), "an accepted index is the table's order");
    return 0;
}

}  // namespace fuzz
