#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/summary_page.h"
#include "formulas/figure.h"
#include "shell/app.h"

namespace calc {

// A double-line box with its title centred on the row under the top, in
// "N/W+", as the forms and result panels draw them.
void titled_box(shell::App& app, int top, int left, int bottom, int right,
                const std::string& title);

// The results screen of a loan calculator: rows 4 to 24 cleared in MNORMAL, the
// "Loan Data" box on rows 4 to 12 and the figures box on rows 13 to 21 under
// `figures_title`.
void result_panels(shell::App& app, const std::string& figures_title);
// The frame of their summary page: the two titles between rule lines.
std::vector<PageText> result_page_frame(const std::string& figures_title);

// One figure of a result: its line on the screen and its line on the summary
// page, formatted once so that both always show the same value.
struct Figure {
    PageText screen;  // code-page-437 text at its screen row and column
    PageText page;    // the printed line (plain hyphens)
};


// The lines of a calculator's declared figures that the screen and the page
// show, the screen's in code page 437.
std::vector<Figure> shown_lines(const formulas::Figures& figures);

// Writes the screen lines of the figures.
void show_figures(shell::App& app, const std::vector<Figure>& figures);
// The page lines of the figures, in order.
std::vector<PageText> page_lines(const std::vector<Figure>& figures);

}  // namespace calc
