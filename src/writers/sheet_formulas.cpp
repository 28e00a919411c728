#include "writers/sheet_formulas.h"

namespace writers {

std::string cell_name(int row, int col, bool absolute) {
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    const std::string number = std::to_string(row + 1);
    return absolute ? "$" + letters + "$" + number : letters + number;
}

std::string next_date_formula(const std::string& p, const std::string& before_prev) {
    std::string f = "IF(MONTH(" + p + ")=1,MIN(" + p + "+31,EOMONTH(" + p + ",1))," + p +
                    "+DAY(EOMONTH(" + p + ",0)))";
    // Only a January 29 is shortened and given its day back: to February 28
    // in a year without February 29.
    if (!before_prev.empty())
        f += "+IF(AND(MONTH(" + before_prev + ")=1,DAY(" + before_prev + ")=29,DAY(" + p +
             ")=28),1,0)";
    return f;
}

std::string period_before_formula(const std::string& first, const std::string& per_year) {
    return "IF(" + per_year + ">24," + first + "-364/" + per_year + ",IF(" + per_year +
           "=24,MIN(DATE(YEAR(" + first + "),MONTH(" + first + ")-1,DAY(" + first +
           ")+15),EOMONTH(" + first + ",-1)),EDATE(" + first + ",-12/" + per_year + ")))";
}

}  // namespace writers
