/*
 * Builds the table through which the shell calls the loan, analysis, printer and system screens;
 * it holds callables, so building it runs none of them.
 */
#include "app/routines.h"

#include "analysis/drop_in.h"
#include "analysis/loan_comparison.h"
#include "analysis/pb_comp.h"
#include "loan/balance.h"
#include "loan/interest_due.h"
#include "loan/payment.h"
#include "output/printer_list.h"
#include "shell/help.h"
#include "sysinfo/sys_stat.h"

namespace program {

shell::Routines routines() {
    // Designated initialisers must keep the order in which Routines declares its members. The
    // lambdas accept the hot-key context, which only INTDUE passes on.
    return shell::Routines{
        .PAYMENT = loan::PAYMENT,
        .BALANCEK = loan::BALANCEK,
        .L_COMP = analysis::L_COMP,
        .PB_COMP = analysis::PB_COMP,
        .DROP_IN = analysis::DROP_IN,
        .HELP = shell::HELP,
        .INTDUE = [](shell::App& app, const screen::HotKeyContext& ctx) { loan::INTDUE(app, ctx); },
        .SYS_STAT = [](shell::App& app, const screen::HotKeyContext&) { sysinfo::SYS_STAT(app); },
        .CHGPRNTR = [](shell::App& app, const screen::HotKeyContext&) { output::CHGPRNTR(app); },
    };
}

}  // namespace program
