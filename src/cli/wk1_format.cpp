// --format wk1: the screens' worksheet file of the printed table, byte for
// byte.
#include "cli/format.h"
#include "writers/wk1_layout.h"

namespace cli {

namespace {

std::string render(const Result& r) {
    const ResultTable& t = printed_table(r);
    return output::wk1_bytes(t.view(), t.headings);
}

}  // namespace

extern const Format wk1_format{
    .name = "wk1",
    .summary = "the worksheet file of the table (needs -o FILE or a pipe)",
    .of_table = true,
    .not_to_terminal =
        "a worksheet is binary and is not written to a terminal; "
        "give -o FILE or send standard output to a pipe or a file",
    .render = render,
};

}  // namespace cli
