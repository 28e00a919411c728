// --format prn: the screens' text report of the printed table, byte for byte.
#include "cli/format.h"
#include "writers/report.h"

namespace cli {

namespace {

std::string render(const Result& r) {
    const ResultTable& t = printed_table(r);
    return output::report_bytes(t.view(), t.headings, "F", "", "", t.TERM);
}

}  // namespace

extern const Format prn_format{
    .name = "prn",
    .summary = "the text report of the table, as the screens write it to a file",
    .of_table = true,
    .render = render,
};

}  // namespace cli
