// --format xlsx: a workbook that recalculates: the inputs in labelled cells,
// the figures and the table row by row as formulas over them, each stored
// with the value the program computed.
#include "cli/format.h"
#include "cli/spreadsheet.h"

namespace cli {

extern const Format xlsx_format{
    .name = "xlsx",
    .summary = "a workbook of formulas that recalculate (needs -o FILE or a pipe)",
    .of_table = true,
    .not_to_terminal =
        "a workbook is binary and is not written to a terminal; "
        "give -o FILE or send standard output to a pipe or a file",
    .render = xlsx_of,
};

}  // namespace cli
