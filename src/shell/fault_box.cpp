/*
 * Runs the program body and turns an escaping exception into a fault box on screen and a text
 * report for the caller. run_guarded saves the chain of unwound routines, shows fault_box and
 * returns code 1 with the text from fault_report. A closed console is not treated as a fault.
 */
#include "shell/fault_box.h"

#include <exception>

#include "screen/console.h"
#include "screen/guards.h"
#include "screen/keys.h"
#include "screen/menu.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace shell {

FaultChoice fault_box(App& app, const Fault& fault) {
    screen::Routine routine(app.term, "fault_box");
    auto& t = app.term;
    // The frame leaves columns 6 to 73, 68 in all, so 66 characters keep a blank at each side. The
    // report still carries the full text.
    std::string text = fault.description.substr(0, 66);
    std::vector<screen::MenuItem> items;
    std::vector<FaultChoice> meaning;
    auto add = [&](std::string label, FaultChoice c) {
        items.push_back({13, 0, std::move(label), ""});
        meaning.push_back(c);
    };
    add(" Quit ", FaultChoice::Quit);
    if (fault.retry) add(" Retry ", FaultChoice::Retry);
    if (fault.use_default) add(" Default ", FaultChoice::Default);
    // Two columns separate the choices: all three labels take 6 + 7 + 9 and two gaps, 26 columns.
    // The sum also counts a gap after the last, hence width - 2 below.
    int width = 0;
    for (const auto& i : items) width += static_cast<int>(i.text.size()) + 2;
    int col = CENTER(std::string(static_cast<std::size_t>(width - 2), ' '));
    for (auto& i : items) {
        i.col = col;
        col += static_cast<int>(i.text.size()) + 2;
    }
    SHADOWBOX(app, 10, 6, 14, 75);
    t.set_colour(app.colours.MMESS1);
    t.clear(9, 5, 14, 74);
    t.double_box(9, 5, 14, 74);
    t.say(10, CENTER(" Run-time fault "), " Run-time fault ");
    t.say(11, CENTER(text), text);
    screen::Kept<int> no_message(t.settings().message_row, -1);
    int choice = 1;
    // items and meaning run in parallel, so the one-based answer finds its choice; leaving the
    // menu without one counts as Quit.
    int got = screen::menu_to(t, items, choice, "FAULT");
    return got >= 1 ? meaning[static_cast<std::size_t>(got - 1)] : FaultChoice::Quit;
}

std::string fault_report(const std::string& description, const std::vector<screen::Frame>& chain) {
    std::string out = description + "\n";
    for (const auto& f : chain)
        out += "Called from " + f.name + "(" + std::to_string(f.line) + ")\n";
    return out;
}

Outcome run_guarded(App& app, const std::function<int()>& body) {
    // Frames left from earlier unwinding would otherwise show up in this run's report.
    app.term.unwound().clear();
    std::string description;
    try {
        return Outcome{body(), {}};
    } catch (const screen::ConsoleClosed&) {
        // This handler must stay ahead of the broader ones, which would try to draw a box on a
        // console that is gone.
        throw;
    } catch (const std::exception& e) {
        description = std::string("Run-time fault: ") + e.what();
    } catch (...) {
        description = "Run-time fault: unknown exception";
    }
    // Copied before the box opens its own routine on the same term.
    auto chain = app.term.unwound();
    try {
        // Neither retry nor default is offered, so the answer can only be Quit and is ignored. If
        // the console closes meanwhile, the report is still returned.
        fault_box(app, Fault{description});
    } catch (const screen::ConsoleClosed&) {
    }
    return Outcome{1, fault_report(description, chain)};
}

}  // namespace shell
