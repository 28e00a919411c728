// --format prn: the screens' text report of the printed table, byte for byte.
#include "cli/format.h"
#include "writers/report.h"

namespace cli {

std::string render_prn(const Result& r) {
    const ResultTable& t = printed_table(r);
    return writers::report_bytes(t.view(), t.headings, "F", "", "", t.TERM);
}

}  // namespace cli
