#include "output/deliver.h"

#include <string>
#include <utility>

#include "output/dest.h"
#include "platform/atomic_file.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace output {

namespace {

// The report's "please wait" notice keeps the caller's screen in the one save
// slot until the caller restores it; the error box must not take the slot over,
// or the notice would stay on the caller's screen.
void error_box(shell::App& app, const std::string& text) {
    auto& scr = app.term.screen();
    auto kept = scr.slot();
    shell::ERRMESS(app, text.substr(0, 70), 12);
    scr.set_slot(std::move(kept));
}

}  // namespace

bool deliver(shell::App& app, char dest, std::string_view bytes) {
    if (dest == 'F') {
        std::string name = print_file_name(app.state.FNAME.value_or(""));
        std::string error;
        if (platform::write_file_whole(app.path(name).string(), bytes, error)) return true;
        error_box(app, "Error in creating file " + name);
        return false;
    }
    std::string error;
    auto job = app.printer.open(error);
    if (job && job->write(bytes) && job->finish()) return true;
    if (job && error.empty()) error = job->error();
    error_box(app, "Error in printing: " + error);
    return false;
}

}  // namespace output
