// --format wk1: the screens' worksheet file of the printed table, byte for
// byte.
#include "cli/format.h"
#include "writers/wk1_layout.h"

namespace cli {

std::string render_wk1(const Result& r) {
    const ResultTable& t = printed_table(r);
    return writers::wk1_bytes(t.view(), t.headings);
}

}  // namespace cli
