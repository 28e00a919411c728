/*
 * Writes a table through write_wk1 and turns a failure it reports into an error box and false.
 */
#include "output/wk1file.h"

#include "output/deliver.h"
#include "writers/wk1_layout.h"
#include "screen/guards.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "values/number_format.h"

namespace output {

using writers::Wk1Stage;

using writers::write_wk1;

bool WK1FILE(shell::App& app, values::TableView table, const std::vector<std::string>& headings,
             const std::string& name) {
    screen::Routine routine(app.term, "WK1FILE");
    auto& t = app.term;
    t.settings().fixed = true;
    t.settings().decimals = 2;
    const std::string path = app.path(values::trim(name)).string();
    // The lambda is called on the spot so that saved ends with it: the notice is gone before
    // ERRMESS draws. An empty result means success.
    const auto failure = [&] {
        screen::SavedScreen saved(t);
        return write_wk1(table, headings, path, [&] {
            shell::MESS(app, "Writing to file " + values::trim(name) + " please wait . . .", 11);
        });
    }();
    // Tested before the general failure, since a cancelled write gets no box.
    if (failure && failure->cancelled) return false;
    if (failure) {
        // A write that failed after the file was created keeps the old file; the
        // user hears about it all the same.
        std::string text = failure->stage == Wk1Stage::create ? "Error in creating WK1 file " + name
                                                              : "Error in writing WK1 file " + name;
        // With name "A.WK1 " and path "/work/A.WK1", the cause "cannot create /work/A.WK1" is
        // shown as "Cannot create A.WK1".
        shell::ERRMESS(app, text + "\n" + as_named(failure->text, path, values::trim(name)), 12);
        return false;
    }
    return true;
}

}  // namespace output
