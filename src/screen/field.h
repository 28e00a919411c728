#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "screen/term.h"
#include "values/date.h"

namespace screen {

// A date field takes the empty date and the dates from 01/01/0001 to 12/31 of
// this year; any other text keeps the cursor in the field.
using values::kLastEnterableYear;

// One entry field of a form: where it stands, the variable it edits, its
// picture, its validity check and the colours it had when it was placed.
struct Field {
    int row = 0;
    int col = 0;
    std::string name;  // the field's name, told to hot keys (help picks its topic by it)
    std::variant<double*, std::string*, values::Date*> var;
    std::string picture;
    std::function<bool()> valid;  // checked after the variable is stored
    std::uint8_t unselected = 0x70;
    std::uint8_t selected = 0x70;
    bool confirm = false;  // typed full, the field waits for Enter
};

// Places fields with the current colours and the current confirm setting, and
// shows each at once, as the old "@ GET" did. `colour` overrides the colours
// ("unselected,selected").
Field& place(Term& term, std::vector<Field>& form, int row, int col, std::string name,
             std::variant<double*, std::string*, values::Date*> var, std::string picture = {},
             std::function<bool()> valid = {}, std::string_view colour = {});

// As "@ SAY ... GET": the column of a field one column clear of its label,
// which stands at `label_col`.
inline int field_col(int label_col, std::string_view label) {
    return label_col + static_cast<int>(label.size()) + 1;
}

// Edits the form's fields from `start` (0-based). With the mouse in use, a left
// click on another field goes to it, under the checks of leaving the current field
// with Down or Up. Returns the key that ended it (Esc when the user gave up; the
// current field's edit is then dropped).
int read_form(Term& term, std::vector<Field>& form, std::size_t start = 0);

// The field's value as shown (template applied).
std::string field_text(const Field& field);

}  // namespace screen
