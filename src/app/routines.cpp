#include "app/routines.h"

#include "analysis/drop_in.h"
#include "analysis/pb_comp.h"
#include "loan/payment.h"
#include "output/printer_list.h"

namespace program {

shell::Routines routines() {
    return shell::Routines{
        .PAYMENT = loan::PAYMENT,
        .PB_COMP = analysis::PB_COMP,
        .DROP_IN = analysis::DROP_IN,
        .CHGPRNTR = [](shell::App& app, const screen::HotKeyContext&) { output::CHGPRNTR(app); },
    };
}

}  // namespace program
