#include "writers/sheet_formulas.h"

namespace writers {

// Letters count in base 26 without a zero digit, hence c - 1 in each step: col 27 starts as c =
// 28, gives 'B', then 'A', so "AB"; col 25 gives "Z".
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

std::string changed_rate(const std::string& number,
                         const std::vector<std::pair<std::string, std::string>>& changes,
                         const std::string& before) {
    std::string f = before;
    for (auto c = changes.rbegin(); c != changes.rend(); ++c)
        f = "IF(" + number + "=" + c->first + "," + c->second + "," + f + ")";
    return f;
}

namespace {

// The months between the month of `funded` and that of `first`.
std::string months_between(const std::string& first, const std::string& funded) {
    return "((YEAR(" + first + ")-YEAR(" + funded + "))*12+MONTH(" + first + ")-MONTH(" + funded +
           "))";
}

// Twice a month: the date 2D - 1 half months before the first payment, D
// the months between: the first payment's day + 15 of D months before, or
// that month's last day.
std::string half_month_back(const std::string& first, const std::string& d) {
    return "MIN(DATE(YEAR(" + first + "),MONTH(" + first + ")-" + d + ",DAY(" + first +
           ")+15),EOMONTH(" + first + ",-" + d + "))";
}

// The date t periods before the first payment (t the cell `whole`).
std::string periods_back(const std::string& first, const std::string& funded,
                         const std::string& per_year, const std::string& whole) {
    const std::string d = months_between(first, funded);
    const std::string monthly = "EDATE(" + first + ",-" + whole + "*12/" + per_year + ")";
    if (per_year == "12") return monthly;
    // Twice a month: t is 2D, 2D - 1 or 2D - 2.
    const std::string half = "IF(" + whole + "=2*" + d + ",EDATE(" + first + ",-" + d + "),IF(" +
                             whole + "=2*" + d + "-1," + half_month_back(first, d) + ",EDATE(" +
                             first + ",1-" + d + ")))";
    return "IF(" + per_year + ">24," + first + "-" + whole + "*364/" + per_year + ",IF(" +
           per_year + "=24," + half + "," + monthly + "))";
}

}  // namespace

std::string first_whole_formula(const std::string& first, const std::string& funded,
                                const std::string& per_year) {
    const std::string d = months_between(first, funded);
    // A period of m months: INT(D / m) periods back, or one fewer where that
    // date is before the funding date.
    const std::string k = "INT(" + d + "*" + per_year + "/12)";
    const std::string monthly =
        k + "-IF(EDATE(" + first + ",-" + k + "*12/" + per_year + ")<" + funded + ",1,0)";
    if (per_year == "12") return monthly;
    const std::string half = "2*" + d + "-IF(EDATE(" + first + ",-" + d + ")>=" + funded +
                             ",0,IF(" + half_month_back(first, d) + ">=" + funded + ",1,2))";
    return "IF(" + per_year + ">24,INT((" + first + "-" + funded + ")*" + per_year +
           "/364),IF(" + per_year + "=24," + half + "," + monthly + "))";
}

std::string first_fraction_formula(const std::string& first, const std::string& funded,
                                   const std::string& per_year, const std::string& whole) {
    const std::string unit = per_year == "12" ? "30"
                                              : "IF(" + per_year + ">24,364/" + per_year + ",IF(" +
                                                    per_year + "=24,15,360/" + per_year + "))";
    return "(" + periods_back(first, funded, per_year, whole) + "-" + funded + ")/" + unit;
}

std::string odd_first_factor(const std::string& i, const std::string& whole,
                             const std::string& fraction) {
    return "((1+" + fraction + "*" + i + ")*(1+" + i + ")^" + whole + "-1)";
}

}  // namespace writers
