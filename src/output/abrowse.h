#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "values/table_view.h"
#include "shell/app.h"

namespace output {

// The table viewer: shows `table` in the rectangle (top, left)-(bottom, right),
// headings on its first row, and lets the user move the highlighted cell until
// Esc or Enter. Enter gives the highlighted cell, Esc nothing. Keys are read
// directly, so hot keys do nothing while it is open. Turns four-digit years and
// two-decimal display on for the rest of the run. A key that makes no move
// goes to `other_key` (when given), which may draw over the viewer; it must
// leave the viewer's rectangle as it found it.
std::optional<values::Value> ABROWSE(shell::App& app, values::TableView table, int top = 0,
                                     int left = 0, int bottom = 24, int right = 79,
                                     const std::vector<std::string>& headings = {},
                                     const std::function<void(int key)>& other_key = {});

// A move of `n` rows (negative: upwards) from row `current`, clamped so that the
// target stays within 1 .. the row count.
long ASKIPTEST(values::TableView table, long current, long n);

// The accessor of one column (1-based) at the viewer's current row. The viewer
// only reads, so over a read-only table the accessor only reads; over a writable
// one, called with a value it stores that value into the cell (and yields it),
// called without one it yields the cell.
std::function<values::Value()> ABROWSEBLO(values::TableView table, int column);
std::function<values::Value(const std::optional<values::Value>&)> ABROWSEBLO(values::Table& table,
                                                                             int column);

// The viewer's current row (1-based). It belongs to the module, not to one call:
// each call remembers it, starts at 1 and puts it back when it ends.
long browse_row();

// The data-source callbacks the viewer hands to the browse, over the current row.
long browse_skip(values::TableView table, long n);  // rows actually moved
void browse_go_top();
void browse_go_bottom(values::TableView table);

}  // namespace output
