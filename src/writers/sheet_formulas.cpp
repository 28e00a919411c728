#include "writers/sheet_formulas.h"

namespace writers {

std::string cell_name(int row, int col, bool absolute) {
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    const std::string number = std::to_string(row + 1);
    return absolute ? "$" + letters + "$" + number : letters + number;
}

std::string leap_formula(const std::string& date) {
    const std::string year = "YEAR(" + date + ")";
    return "IF(OR(AND(MOD(" + year + ",4)=0,MOD(" + year + ",100)<>0),MOD(" + year +
           ",400)=0),1,0)";
}

std::string next_date_formula(const std::string& p, const std::string& before_prev) {
    const std::string leap = leap_formula(p);
    std::string f = "IF(MONTH(" + p + ")=1,IF(DAY(" + p + ")<=28," + p + "+31,DATE(YEAR(" + p +
                    "),2,28)+" + leap + "),IF(MONTH(" + p + ")=2," + p + "+28+" + leap + "," +
                    p + "+CHOOSE(MONTH(" + p + "),0,0,31,30,31,30,31,31,30,31,30,31)))";
    // Only a January 29 of a year without February 29 is shortened, and the
    // date after its February 28 is always in March.
    if (!before_prev.empty())
        f += "+IF(AND(MONTH(" + before_prev + ")=1,DAY(" + before_prev + ")=29," +
             leap_formula(before_prev) + "=0),1,0)";
    return f;
}

}  // namespace writers
