// Writes the name index of the shipped printer table, so that an installation
// carries an index that matches its PRCODES.DBF and the program never has to
// write into the installed data folder:
//
//     make_prcodes_index data/PRCODES.DBF build/packaging/PRCODES.NTX

#include <iostream>

#include "platform/dbf_table.h"
#include "platform/name_index.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_prcodes_index PRCODES.DBF PRCODES.NTX\n";
        return 2;
    }
    const platform::DbfReadResult read = platform::read_dbf(argv[1]);
    if (!read.ok()) {
        std::cerr << "make_prcodes_index: " << read.error << "\n";
        return 1;
    }
    const platform::NameOrder order =
        platform::open_name_order(*read.table, argv[1], std::filesystem::path(argv[2]), "PR_NAME");
    if (!order.ok() || order.source == platform::IndexSource::in_memory) {
        std::cerr << "make_prcodes_index: cannot write " << argv[2] << ": "
                  << (order.ok() ? order.note : order.error) << "\n";
        return 1;
    }
    return 0;
}
