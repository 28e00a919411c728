/*
 * Feeds arbitrary bytes to the table parser and, when a table comes out, checks its shape before
 * using it to sort, seek and jump by letter. Each stage relies on the one before: the record order
 * feeds the seek, and the position found there is where the letter jumps start.
 */
#include <string>
#include <string_view>

#include "fuzz/harnesses.h"
#include "platform/dbf_table.h"
#include "platform/name_index.h"

namespace fuzz {

// The table reader on any bytes: a table whose every value has its field's
// width, or an error naming the file; the name order over any character field
// is a permutation the seek and the letter jump stay inside.
int dbf(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const platform::DbfReadResult read = platform::parse_dbf(bytes, "F.DBF");
    if (!read.ok()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. A refusal in this form is a valid outcome.
        check(read.error.rfind("F.DBF: ", 0) == 0, "an error names the file");
        return 0;
    }
    const platform::DbfTable& table = *read.table;
    check(!table.fields.empty(), "a table has fields");
    for (const auto& record : table.records) {
        // The count is checked first because the loop below indexes the fields by the record's
        // positions.
        check(record.size() == table.fields.size(), "one value per field");
        for (std::size_t f = 0; f < record.size(); ++f)
            check(record[f].size() == static_cast<std::size_t>(table.fields[f].length),
                  "a value as wide as its field");
    }
    for (std::size_t f = 0; f < table.fields.size(); ++f) {
        // Any index is accepted, not just this one, so fields sharing a name still pass.
        check(table.field_index(table.fields[f].name) >= 0, "every field found by its name");
        if (table.fields[f].type != 'C') continue;
        const int key = static_cast<int>(f);
        const std::vector<int> order = platform::sort_by_key(table, key);
        check(order.size() == table.records.size(), "the order holds every record");
        std::vector<bool> seen(order.size(), false);
        for (int r : order) {
            // The range test stands before seen[r] so that the lookup is reached only with a valid
            // index. With the size already matched, no repeats means no record is left out.
            check(r >= 0 && r < static_cast<int>(order.size()) && !seen[r], "a permutation");
            seen[r] = true;
        }
        // The probe is a value the table holds, or empty text when there are no records, in which
        // case both searches must answer 0.
        const std::string probe = table.records.empty() ? "" : table.records.back()[f];
        const int at = platform::seek_nearest(order, table, key, probe);
        check(order.empty() ? at == 0 : at >= 0 && at < static_cast<int>(order.size()),
              "the seek lands in the order");
        for (char letter : {'A', 'E', 'z', '9'}) {
            const int to = platform::jump_by_letter(order, table, key, at, letter);
            check(order.empty() ? to == 0 : to >= 0 && to < static_cast<int>(order.size()),
                  "the letter jump lands in the order");
        }
        // Only the first character field is sorted and searched.
        break;
    }
    return 0;
}

}  // namespace fuzz
