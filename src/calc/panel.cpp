/*
 * Lays out a calculator's results twice, as boxes and figures on the screen and as texts of the
 * summary page. A Figure carries both forms; show_figures takes the screen half and page_lines the
 * page half, while result_panels and result_page_frame put the same titles around them.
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
    // CENTER is given only the title, not left or right, so the column does not follow the box.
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

Figure ruled_figure(int row, int line, int col, std::string_view label, const std::string& value) {
    constexpr std::string_view kRule = "─";
    std::string plain;
    for (std::size_t at = 0; at < label.size();) {
        // The rule character takes several bytes in UTF-8, so it is matched and skipped whole. One
        // hyphen for each keeps the printed label as many columns wide as the screen's.
        if (label.substr(at, kRule.size()) == kRule) {
            plain += '-';
            at += kRule.size();
        } else {
            plain += label[at++];
        }
    }
    return {{row, col, screen::cp437(label) + value}, {line, col, plain + value}};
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
