#include "output/abrowse.h"

#include <utility>

#include "screen/browse.h"
#include "screen/browse_keys.h"
#include "screen/guards.h"
#include "screen/keys.h"
#include "screen/term.h"

namespace output {

namespace {

long current_row = 1;

long row_count(values::TableView table) {
    return static_cast<long>(table.size());
}

}  // namespace

long ASKIPTEST(values::TableView table, long current, long n) {
    if (current + n < 1) return 1 - current;
    if (current + n > row_count(table)) return row_count(table) - current;
    return n;
}

std::function<values::Value()> ABROWSEBLO(values::TableView table, int column) {
    const auto k = static_cast<std::size_t>(column - 1);
    return [table, k]() -> values::Value {
        // An unfilled row shows blank rather than reading past its end.
        const auto row = static_cast<std::size_t>(current_row - 1);
        return k < table.width(row) ? table.cell(row, k) : values::Value{std::string()};
    };
}

std::function<values::Value(const std::optional<values::Value>&)> ABROWSEBLO(values::Table& table,
                                                                             int column) {
    const auto k = static_cast<std::size_t>(column - 1);
    return [&table, k](const std::optional<values::Value>& value) -> values::Value {
        // An unfilled row has no cell to store into and shows blank.
        auto& row = table[static_cast<std::size_t>(current_row - 1)];
        if (k >= row.size()) return std::string();
        if (value) row[k] = *value;
        return row[k];
    };
}

long browse_row() {
    return current_row;
}

long browse_skip(values::TableView table, long n) {
    const long moved = ASKIPTEST(table, current_row, n);
    current_row += moved;
    return moved;
}

void browse_go_top() {
    current_row = 1;
}

void browse_go_bottom(values::TableView table) {
    current_row = row_count(table);
}

std::optional<values::Value> ABROWSE(shell::App& app, values::TableView table, int top, int left,
                                     int bottom, int right,
                                     const std::vector<std::string>& headings,
                                     const std::function<void(int key)>& other_key) {
    screen::Routine routine(app.term, "ABROWSE");
    auto& term = app.term;
    auto& settings = term.settings();
    settings.century = true;
    settings.fixed = true;
    settings.decimals = 2;

    // The cursor shape and the current row are the viewer's only for its own
    // time on screen, also when the call is cut short.
    screen::CursorFor hidden(term, screen::CursorShape::None);
    screen::Kept<long> kept_row(current_row, 1);

    screen::Browse browse(term, top, left, bottom, right);
    browse.skip = [table](long n) { return browse_skip(table, n); };
    browse.go_top = [] { browse_go_top(); };
    browse.go_bottom = [table] { browse_go_bottom(table); };
    const int columns = table.empty() ? 0 : static_cast<int>(table.width(0));
    for (int k = 1; k <= columns; ++k) {
        const auto h = static_cast<std::size_t>(k - 1);
        std::string heading = h < headings.size() ? headings[h] : std::string();
        browse.add_column({std::move(heading), ABROWSEBLO(table, k)});
    }

    // A movement key typed while the display is still being drawn cuts the
    // redraw short and is lost; the next pass goes on drawing. The wheel moves
    // the current row as Up and Down do.
    const int key =
        screen::browse_keys_loop(term, browse,
                                 {.moves = screen::standard_browse_moves(),
                                  .other = other_key,
                                  .mouse = screen::wheel_keys(screen::key::Up, screen::key::Down)});

    const auto column = static_cast<std::size_t>(browse.col_pos() - 1);
    if (key != screen::key::Enter || columns == 0) return std::nullopt;
    const auto row = static_cast<std::size_t>(current_row - 1);
    if (column >= table.width(row)) return std::nullopt;
    return table.cell(row, column);
}

}  // namespace output
