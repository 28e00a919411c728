#include "calc/panel.h"

#include "screen/term.h"
#include "shell/toolkit.h"

namespace calc {

void titled_box(shell::App& app, int top, int left, int bottom, int right,
                const std::string& title) {
    auto& t = app.term;
    t.double_box(top, left, bottom, right);
    t.say_colour(top + 1, shell::CENTER(title), title, "N/W+");
}

void show_figures(shell::App& app, const std::vector<Figure>& figures) {
    for (const auto& f : figures) app.term.say(f.screen.line, f.screen.col, f.screen.text);
}

std::vector<PageText> page_lines(const std::vector<Figure>& figures) {
    std::vector<PageText> lines;
    lines.reserve(figures.size());
    for (const auto& f : figures) lines.push_back(f.page);
    return lines;
}

}  // namespace calc
