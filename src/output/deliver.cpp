#include "output/deliver.h"

#include <string>

#include "output/dest.h"
#include "platform/atomic_file.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace output {

bool deliver(shell::App& app, char dest, std::string_view bytes) {
    if (dest == 'F') {
        std::string name = print_file_name(app.state.FNAME.value_or(""));
        std::string error;
        if (platform::write_file_whole(app.path(name).string(), bytes, error)) return true;
        shell::ERRMESS(app, ("Error in creating file " + name).substr(0, 70), 12);
        return false;
    }
    std::string error;
    auto job = app.printer.open(error);
    if (job && job->write(bytes) && job->finish()) return true;
    if (job && error.empty()) error = job->error();
    shell::ERRMESS(app, ("Error in printing: " + error).substr(0, 70), 12);
    return false;
}

}  // namespace output
