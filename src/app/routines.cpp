#include "app/routines.h"

#include "loan/payment.h"
#include "output/printer_list.h"

namespace program {

shell::Routines routines() {
    return shell::Routines{
        .PAYMENT = loan::PAYMENT,
        .CHGPRNTR = [](shell::App& app, const screen::HotKeyContext&) { output::CHGPRNTR(app); },
    };
}

}  // namespace program
