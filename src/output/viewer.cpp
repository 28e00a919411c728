#include "output/viewer.h"

#include "output/abrowse.h"
#include "output/schedule_chart.h"
#include "screen/guards.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace output {

void view_table(shell::App& app, std::string_view title, values::TableView table,
               const std::vector<std::string>& headings) {
    auto& t = app.term;
    screen::SavedScreen saved(t);
    shell::SHADOWBOX(app, 7, 11, 20, 73, "N");
    t.set_colour(app.colours.MCHOICE);
    t.clear(6, 9, 19, 71);
    t.double_box(6, 9, 19, 71);
    t.say(7, shell::CENTER(title), title);
    // G draws a schedule's chart over the table, inside the window, until
    // the next key; the comparison tables have no chart.
    const values::Schedule* schedule = table.schedule();
    auto chart = [&app, schedule](int key) {
        if (!schedule || (key != 'G' && key != 'g')) return;
        screen::KeptScreen table_shown(app.term);
        draw_schedule_chart(app.term, *schedule, 8, 10, 18, 70);
        app.term.wait_raw();
    };
    ABROWSE(app, table, 10, 10, 18, 70, headings, chart);
    t.set_colour(app.colours.MNORMAL);
}

}  // namespace output
