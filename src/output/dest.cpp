/*
 * Settles where output goes before it is written. DEST turns a menu choice into a destination
 * letter, ISPRINT waits for the printer, and GETFNAME asks for a file name and leaves it in FNAME,
 * or empties FNAME on Esc. GETFNAME picks the extension by FDEST, so that has to be set before the
 * call.
 */
#include "output/dest.h"

#include <filesystem>
#include <vector>

#include "screen/field.h"
#include "screen/guards.h"
#include "screen/keys.h"
#include "screen/menu.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "values/number_format.h"

namespace output {

using screen::CursorShape;

char DEST(shell::App& app, int top, int left, int bottom, int right, std::string_view colours,
          int& CH2) {
    screen::Routine routine(app.term, "DEST");
    auto& t = app.term;
    screen::SavedScreen saved(t);
    CH2 = 1;
    shell::SHADOWBOX(app, top + 1, left + 2, bottom + 1, right + 2, "N");
    t.set_colour(colours);
    t.clear(top, left, bottom, right);
    t.double_box(top, left, bottom, right);
    t.say(top, left + 2, " Output Options ");
    const bool wk1 = app.state.SHOWK1;
    std::vector<screen::MenuItem> items{{top + 2, left + 6, " To File ", ""},
                                        {top + 3, left + 6, " Printer ", ""}};
    if (wk1) items.push_back({top + 4, left + 6, " WK1 file", ""});
    // Quit moves down a row when the WK1 entry is there, which also makes it choice 4 instead of
    // 3.
    items.push_back({top + (wk1 ? 5 : 4), left + 6, "  Quit   ", ""});
    const int choice = screen::menu_to(t, items, CH2, "CH2");
    t.set_colour(app.colours.MNORMAL);
    switch (choice) {
        case 1:
            return 'F';
        case 2:
            return 'P';
        case 3:
            // Choice 3 is the WK1 file only when that entry was listed; otherwise it is Quit. A
            // fourth entry and Esc, which gives 0, both fall to the default.
            return wk1 ? 'W' : 'Q';
        default:
            return 'Q';
    }
}

bool ISPRINT(shell::App& app) {
    screen::Routine routine(app.term, "ISPRINT");
    auto& t = app.term;
    screen::CursorFor cursor(t);
    // A setting that can never print is named, rather than asking the user to
    // ready a printer that is not there.
    if (const std::string problem = app.printer.setting_problem(); !problem.empty()) {
        shell::ERRMESS(app, problem, 12);
        return false;
    }
    t.set_cursor_shape(CursorShape::None);
    int last = 0;
    if (!app.printer.ready()) {
        t.tone(125, 2);
        t.clear(23, 1, 24, 79);
    }
    while (!app.printer.ready() && last != screen::key::Esc) {
        t.set_cursor_shape(CursorShape::None);
        t.say(23, 1, "Printer Not Ready Please Check . . . ESC to Abort, <CR> to Continue");
        last = t.wait_key();
    }
    // With a printer that is ready at once, last is still 0 and the answer is true. Esc gives
    // false even if the printer has become ready in the meantime.
    return last != screen::key::Esc;
}

std::string print_file_name(std::string_view fname) {
    std::string name = values::trim(fname);
    // A dot anywhere counts as an extension: "REPORT" becomes "REPORT.PRN", while "REPORT.TXT" is
    // kept.
    if (name.find('.') == std::string::npos) name += ".PRN";
    return name;
}

void GETFNAME(shell::App& app) {
    screen::Routine routine(app.term, "GETFNAME");
    auto& t = app.term;
    auto& st = app.state;
    // Twelve columns take eight characters, a dot and three more, as in "REPORT12.PRN". The text
    // is declared outside the loop so that a refused name is still there to edit.
    std::string fname(12, ' ');
    std::string answer = " ";
    screen::SavedScreen saved(t);
    for (;;) {
        shell::SHADOWBOX(app, 11, 22, 14, 62, "N");
        t.set_colour(app.colours.MMESS1);
        t.clear(10, 20, 13, 60);
        t.double_box(10, 20, 13, 60);
        t.say(11, 25, "Enter Filename : ");
        std::vector<screen::Field> form;
        screen::place(t, form, 11, 43, "fname", &fname, "@!",
                      [&] { return !values::trim(fname).empty(); });
        t.set_colour(app.colours.MNORMAL);
        int key = screen::read_form(t, form);
        if (key == screen::key::Esc) {
            st.FNAME.reset();
            return;
        }
        std::string tested;
        if (fname.find('.') != std::string::npos) {
            tested = fname;
        } else if (st.FDEST == 'W') {
            // The WK1 extension becomes part of the name that is kept, since print_file_name would
            // otherwise add ".PRN" to a name without a dot.
            fname = values::trim(fname) + ".WK1";
            tested = fname;
        } else {
            // Here the extension serves the existence test alone: "REPORT" is tested as
            // "REPORT.PRN" but kept without it, and print_file_name adds the same ending when the
            // file is written. The two defaults must stay alike, or the overwrite question would
            // be about another file.
            tested = values::trim(fname) + ".PRN";
        }
        std::error_code ec;
        // With the error code passed in, a lookup that fails counts as no such file instead of
        // throwing, and the name is accepted.
        if (!std::filesystem::exists(app.path(values::trim(tested)), ec)) break;

        shell::GIVEBOX(app, 15, 15, 17, 65, app.colours.MCHOICE);
        const std::string question = "File Already Exists, Overwrite it ? (Y/N) : ";
        t.say(16, shell::CENTER(question), question);
        std::vector<screen::Field> ask;
        screen::place(t, ask, 16, 63, "answer", &answer, "@!",
                      [&] { return answer == "Y" || answer == "N"; });
        t.set_colour(app.colours.MNORMAL);
        screen::read_form(t, ask);
        if (answer == "Y") break;
    }
    // The name may still carry the field's trailing blanks, so whoever uses it has to trim it, as
    // print_file_name does.
    st.FNAME = fname;
}

}  // namespace output
