#include "cli/schedule_table.h"

#include <utility>

namespace cli {

RowTerms row_terms_of(const formulas::Loan& loan) {
    RowTerms terms{.rate = loan.rate * 100};
    for (const formulas::RateChange& c : loan.rate_changes)
        terms.changes.push_back({.at = c.at, .percent = c.rate * 100});
    return terms;
}

ResultTable schedule_table(values::Schedule rows, std::vector<std::string> headings,
                           RowTerms terms) {
    // A loan paid off before its term leaves the rows after the payoff
    // unfilled: they are none of the schedule's.
    rows.cut_to_filled();
    return ResultTable{
        .key = "schedule",
        .columns = {{"payment", "Pmt. #", Kind::number},
                    {"date", "Date", Kind::date},
                    {"balance", "Balance", Kind::money},
                    {"principal", "Principal", Kind::money},
                    {"interest", "Interest", Kind::money},
                    {"accrued_interest", "Accrued Int.", Kind::money},
                    {"end_balance", "End Balance", Kind::money}},
        .schedule = std::move(rows),
        .headings = std::move(headings),
        .row_terms = std::move(terms),
    };
}

}  // namespace cli
