/*
 * Both sequences ask DEST for a destination, settle the file name or the printer, and only then
 * produce output. The choice and the name travel in app.state as FDEST and FNAME, where the later
 * steps find them.
 */
#include "output/sequences.h"

#include "output/deliver.h"
#include "output/dest.h"
#include "output/prtout.h"
#include "output/wk1file.h"
#include "screen/guards.h"
#include "screen/term.h"

namespace output {

using writers::PrintChannel;

void table_out(shell::App& app, values::TableView table, const std::vector<std::string>& headings,
              int& CH2, double TERM) {
    auto& st = app.state;
    st.SHOWK1 = true;
    st.FDEST = DEST(app, 8, 50, 15, 70, app.colours.MPRINT, CH2);
    switch (st.FDEST) {
        case 'Q':
            return;
        case 'F':
            GETFNAME(app);
            if (!st.FNAME) return;
            break;
        case 'W':
            GETFNAME(app);
            if (st.FNAME) WK1FILE(app, table, headings, *st.FNAME);
            return;
        default:
            break;
    }
    screen::SavedScreen saved(app.term);
    PRTOUT(app, table, headings, st.FDEST, TERM);
}

void summary_out(shell::App& app, int& CH2, const std::function<void(PrintChannel&)>& page) {
    auto& st = app.state;
    // SHOWK1 outlives the call, so each sequence sets it before DEST reads it.
    st.SHOWK1 = false;
    st.FDEST = DEST(app, 8, 50, 13, 70, app.colours.MPRINT, CH2);
    if (st.FDEST == 'Q') return;
    // table_out has no such check because PRTOUT makes it.
    if (st.FDEST == 'P' && !ISPRINT(app)) return;
    if (st.FDEST == 'F') {
        GETFNAME(app);
        if (!st.FNAME) return;
    }
    // The page is complete, eject included, before deliver opens a file or the printer.
    PrintChannel out;
    page(out);
    out.eject();
    deliver(app, st.FDEST, out.bytes());
}

}  // namespace output
