/*
 * Draws the result panels and turns declared figures into screen and page lines. shown_lines
 * prepares the figures once; show_figures and page_lines then each take their half. result_panels
 * has to run before show_figures, because it clears the rows the figures are written on.
 */
#include "calc/panel.h"

#include "screen/cp437.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace calc {

void titled_box(shell::App& app, int top, int left, int bottom, int right,
                const std::string& title) {
    auto& t = app.term;
    t.double_box(top, left, bottom, right);
    t.say_colour(top + 1, shell::CENTER(title), title, "N/W+");
}

void result_panels(shell::App& app, const std::string& figures_title) {
    app.term.set_colour(app.colours.MNORMAL);
    app.term.clear(4, 0, 24, 79);
    titled_box(app, 4, 5, 12, 75, "Loan Data");
    titled_box(app, 13, 5, 21, 75, figures_title);
}

std::vector<PageText> result_page_frame(const std::string& figures_title) {
    return {page_rule(3),  page_title(4, "Loan Data"),    page_rule(5),
            page_rule(15), page_title(16, figures_title), page_rule(17)};
}

std::vector<Figure> shown_lines(const formulas::Figures& figures) {
    std::vector<Figure> out;
    // Row 0 means "not shown there". A figure with screen row 6 and page row 0 is kept for the
    // screen alone; one with neither row is dropped.
    for (const formulas::Figure& f : figures)
        if (f.screen.row > 0 || f.page.row > 0)
            out.push_back({{f.screen.row, f.screen.col, screen::cp437(f.screen.text)},
                           {f.page.row, f.page.col, f.page.text}});
    return out;
}

void show_figures(shell::App& app, const std::vector<Figure>& figures) {
    for (const auto& f : figures)
        if (f.screen.line > 0) app.term.say(f.screen.line, f.screen.col, f.screen.text);
}

std::vector<PageText> page_lines(const std::vector<Figure>& figures) {
    std::vector<PageText> lines;
    lines.reserve(figures.size());
    for (const auto& f : figures)
        if (f.page.line > 0) lines.push_back(f.page);
    return lines;
}

}  // namespace calc
