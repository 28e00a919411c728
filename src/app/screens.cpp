#include "app/screens.h"

#include "analysis/drop_in.h"
#include "analysis/loan_comparison.h"
#include "analysis/pb_comp.h"
#include "loan/balance.h"
#include "loan/interest_due.h"
#include "loan/payment.h"
#include "output/printer_list.h"
#include "screen/keys.h"
#include "shell/help.h"
#include "shell/help_topics.h"
#include "sysinfo/sys_stat.h"

namespace app {

namespace {

using shell::App;
using shell::HelpChoice;
using shell::ScreenRow;
using shell::WhileOpen;
using Ctx = screen::HotKeyContext;
namespace key = screen::key;

constexpr HelpChoice kTone{HelpChoice::Kind::Tone};
// How deep the help and the printer list may be opened over themselves.
constexpr int kMostNested = 8;

HelpChoice text(std::span<const std::string_view> (*lines)()) {
    return {HelpChoice::Kind::Text, lines};
}

shell::ScreenTable make_screens() {
    // The main menu offers its items in this order, each 21 wide (where they
    // stand follows from how many there are); the hot keys are bound in this order.
    return {
        {.routine = "MAIN", .help = {HelpChoice::Kind::KeyList}},
        {.routine = "PAYMENT",
         .item = {{" Payment Information ",
                   "Calculate Principle and Interest Payment for a Loan"}},
         .run = [](App& app, const Ctx&) { loan::PAYMENT(app); },
         .help = text(shell::payment_help)},
        {.routine = "BALANCEK",
         .item = {{"  Balance Remaining  ",
                   "Calculate the Remaining Balance on a Loan after K Payments"}},
         .run = [](App& app, const Ctx&) { loan::BALANCEK(app); },
         .help = text(shell::balance_help)},
        {.routine = "L_COMP",
         .item = {{"Loan Comparison Table",
                   "Compare Loan Payments using Various Rates and Prin. Amounts"}},
         .run = [](App& app, const Ctx&) { analysis::L_COMP(app); },
         .help = text(shell::comparison_help)},
        {.routine = "PB_COMP",
         .item = {{"   Compare Payback   ",
                   "Calculate Payback Periods of a Loan using Varied Payments"}},
         .run = [](App& app, const Ctx&) { analysis::PB_COMP(app); },
         .help = text(shell::payback_help)},
        {.routine = "DROP_IN",
         .item = {{"Drop-In to Principle ",
                   "Analyze Effects of Principle Pre-payments over Loan Life"}},
         .run = [](App& app, const Ctx&) { analysis::DROP_IN(app); },
         .help = text(shell::drop_in_help)},
        // The item without a routine ends the program.
        {.item = {{"     Quit Program    ", "End the Program and Return to DOS "}}},
        // F1 in the "no help" box opens another; past a few only the tone.
        {.routine = "HELP",
         .hot_key = key::F1,
         .most_open = kMostNested,
         .run = [](App& app, const Ctx& ctx) { shell::HELP(app, ctx, screens()); },
         .help = kTone},
        // F2 inside the interest calculator opens no second one.
        {.routine = "INTDUE",
         .hot_key = key::F2,
         .while_open = WhileOpen::Ignored,
         .run = loan::INTDUE,
         .help = kTone},
        // F10 inside the statistics window is its own key: it closes it.
        {.routine = "SYS_STAT",
         .hot_key = key::F10,
         .while_open = WhileOpen::Plain,
         .run = [](App& app, const Ctx&) { sysinfo::SYS_STAT(app); },
         .help = kTone},
        // F5 in the list's error box (no printer table) opens the list again.
        {.routine = "CHGPRNTR",
         .hot_key = key::F5,
         .most_open = kMostNested,
         .run = [](App& app, const Ctx&) { output::CHGPRNTR(app); }},
    };
}

}  // namespace

const shell::ScreenTable& screens() {
    static const shell::ScreenTable table = make_screens();
    return table;
}

}  // namespace app
