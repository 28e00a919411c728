#include "cli/schedule_table.h"

namespace cli {

ResultTable schedule_table(values::Schedule rows, std::vector<std::string> headings) {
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
    };
}

}  // namespace cli
