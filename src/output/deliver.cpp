#include "output/deliver.h"

#include <string>
#include <utility>

#include "output/dest.h"
#include "platform/atomic_file.h"
#include "screen/guards.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace output {

namespace {

// Hands a job to the printer while a notice says that it runs; Esc cancels it.
// The console's keys are looked at throughout, so that the program also ends
// promptly when it is told to (the console then throws out of the job, which
// stops the printer command).
bool hand_over(shell::App& app, platform::PrintJob& job) {
    auto& t = app.term;
    // The screen, the save slot and the cursor shape that the notice covers
    // come back whichever way the work under it ends.
    screen::SavedScreen covered(t, screen::SavedScreen::Slot::keep);
    screen::CursorFor cursor(t);
    shell::MESS(app, std::string(kPrintingNotice), 11);
    return job.finish([&t] {
        for (int k = t.inkey(); k != 0; k = t.inkey())
            if (k == screen::key::Esc) return true;
        return false;
    });
}

}  // namespace

std::string as_named(std::string text, const std::string& full_path, std::string_view name) {
    for (auto at = text.find(full_path); !full_path.empty() && at != std::string::npos;
         at = text.find(full_path, at + name.size()))
        text.replace(at, full_path.size(), name);
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

bool deliver(shell::App& app, char dest, std::string_view bytes) {
    if (dest == 'F') {
        std::string name = print_file_name(app.state.FNAME.value_or(""));
        const std::string path = app.path(name).string();
        platform::AtomicFile file;
        if (file.open(path) && file.write(bytes) && file.commit()) return true;
        // Given up waiting for the reader of a FIFO, as a print job is cancelled.
        if (file.cancelled()) return false;
        shell::ERRMESS(app,
                       "Error in creating file " + name + "\n" + as_named(file.error(), path, name),
                       12);
        return false;
    }
    std::string error;
    auto job = app.printer.open(error);
    if (job && job->write(bytes) && hand_over(app, *job)) return true;
    if (job && job->cancelled()) return false;
    if (job && error.empty()) error = job->error();
    shell::ERRMESS(app, "Error in printing: " + error, 12);
    return false;
}

}  // namespace output
