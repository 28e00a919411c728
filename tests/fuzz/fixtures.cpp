/*
 * Builds one small printer table in memory on the first call and returns that same constant object
 * from then on, so the index harness and the index seeds share its records, bytes and size.
 */
#include "fuzz/fixtures.h"

#include "platform/dbf_fixture.h"

namespace fuzz {

const IndexedTable& indexed_table() {
    static const IndexedTable kTable = [] {
        IndexedTable t;
        t.bytes =
            testing_support::dbf_bytes(testing_support::printer_fields(), {{{"Star NX", "s"}},
                                                                       {{"Epson LX", "lx"}},
                                                                       {{"HP", "h"}},
                                                                       {{"Epson FX", "fx1"}},
                                                                       {{"epson", "low"}},
                                                                       {{"Citizen", "c"}},
                                                                       {{"Epson LQ", "lq"}},
                                                                       {{"Epson FX", "fx2"}}});
        t.file_size = t.bytes.size();
        // The dereference relies on parse_dbf accepting the bytes built above, so a change to the
        // records has to keep them a readable table.
        t.table = *platform::parse_dbf(t.bytes, "PRCODES.DBF").table;
        return t;
    }();
    return kTable;
}

}  // namespace fuzz
