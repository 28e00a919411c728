/*
 * Builds the whole report in memory and passes it to deliver, after a notice for a print file or
 * the readiness checks for the printer.
 */
#include "output/prtout.h"

#include "output/deliver.h"
#include "output/dest.h"
#include "output/printer_list.h"
#include "writers/report.h"
#include "screen/guards.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace output {

using writers::report_bytes;

void PRTOUT(shell::App& app, values::TableView table, const std::vector<std::string>& headings,
            char dest, double TERM) {
    screen::Routine routine(app.term, "PRTOUT");
    auto& t = app.term;
    screen::CursorFor hidden(t, screen::CursorShape::None);
    if (dest == 'F') {
        std::string name = print_file_name(app.state.FNAME.value_or(""));
        shell::MESS(app, "Writing to file " + name + " please wait . . .", 11);
    } else {
        // ISPRINT comes first, so giving up there skips the model choice. CHOSEPRTR must run
        // before report_bytes, which takes the PRCODE1S and PRCODE1R it loads.
        bool go_on = ISPRINT(app) && CHOSEPRTR(app);
        if (!go_on) return;
    }
    std::string bytes = report_bytes(table, headings, std::string(1, dest), app.state.PRCODE1S,
                                     app.state.PRCODE1R, TERM);
    deliver(app, dest, bytes);
}

}  // namespace output
