#include "formulas/compterm.h"

#include "formulas/formulas.h"
#include "values/number_format.h"

namespace loan {

values::Table COMPTERM(double amount, double rate, double payback, double payment) {
    const double payback_total = PMTAMT(amount, rate, payback) * payback;
    values::Table table;
    for (int years : kComparedYears) {
        const double n = 12.0 * years;
        const double paid = PMTAMT(amount, rate, n) * n;
        const double interest = paid - amount;
        table.push_back({values::str(years, 4, 0), amount, interest, interest + amount,
                         payment * payback, paid - payback_total});
    }
    return table;
}

std::vector<std::string> compterm_headings(double rate_percent) {
    return {"  Term (Yrs.)",
            "   Loan Amt.",
            " " + values::ltrim(values::str(rate_percent, 5, 2)) + "% Interest",
            "   Total Amount",
            " What You Paid",
            "   Difference"};
}

}  // namespace loan
