#include "shell/main_menu.h"

#include <vector>

#include "screen/keys.h"
#include "screen/menu.h"
#include "shell/toolkit.h"

namespace shell {

namespace {

void bind(App& app, int key, const HotKeyRoutine& action) {
    app.term.bind(key, [&app, action](const screen::HotKeyContext& ctx) {
        if (action) action(app, ctx);
    });
}

const std::vector<screen::MenuItem>& menu_items() {
    static const std::vector<screen::MenuItem> items{
        {7, 27, " Payment Information ", "Calculate Principle and Interest Payment for a Loan"},
        {9, 27, "  Balance Remaining  ",
         "Calculate the Remaining Balance on a Loan after K Payments"},
        {11, 27, "Loan Comparison Table",
         "Compare Loan Payments using Various Rates and Prin. Amounts"},
        {13, 27, "   Compare Payback   ",
         "Calculate Payback Periods of a Loan using Varied Payments"},
        {15, 27, "Drop-In to Principle ",
         "Analyze Effects of Principle Pre-payments over Loan Life"},
        {17, 27, "     Quit Program    ", "End the Program and Return to DOS "},
    };
    return items;
}

}  // namespace

int MAIN(App& app, const Routines& routines) {
    screen::Routine routine(app.term, "MAIN");
    auto& t = app.term;
    auto& set = t.settings();
    set.wrap = true;
    set.century = true;
    set.fixed = true;
    set.decimals = 2;
    bind(app, screen::key::F1, routines.HELP);
    bind(app, screen::key::F2, routines.INTDUE);
    bind(app, screen::key::F10, routines.SYS_STAT);
    bind(app, screen::key::F5, routines.CHGPRNTR);
    set.status = false;
    app.state = AppState{};
    app.state.CH = 1;
    app.colours = ColourSet::for_display(t.is_color());
    t.set_colour(app.colours.MNORMAL);
    t.cls();
    t.set_cursor(0, 0);

    for (;;) {
        routine.at();
        bind(app, screen::key::F10, routines.SYS_STAT);
        set.message_row = 24;
        set.message_center = true;
        ANYHEAD(app, "MAIN MENU", "F1");
        t.screen().fill(3, 0, 22, 79, 176, t.colours().standard);
        t.set_colour(app.colours.MNORMAL);
        SHADOWBOX(app, 6, 20, 20, 59);
        t.double_box(5, 19, 19, 57);
        int choice = screen::menu_to(t, menu_items(), app.state.CH, "CH");
        app.state.CH = choice;
        const ScreenRoutine* action = nullptr;
        switch (choice) {
            case 1:
                action = &routines.PAYMENT;
                break;
            case 2:
                action = &routines.BALANCEK;
                break;
            case 3:
                action = &routines.L_COMP;
                break;
            case 4:
                action = &routines.PB_COMP;
                break;
            case 5:
                action = &routines.DROP_IN;
                break;
            default:
                t.set_colour("W/N,N/W,N,N,N/W");
                t.cls();
                t.set_cursor(0, 0);
                // No key wait follows to send it: a terminal without an alternate
                // screen keeps this clean screen after the program.
                t.present();
                return 0;
        }
        routine.at();
        if (*action) (*action)(app);
    }
}

}  // namespace shell
