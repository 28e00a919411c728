// CSV and JSON write a schedule's rows straight from their fields: the same
// bytes as the table's cells written one by one, the long way, for rows that
// take every turn off the quick one (amounts of nine whole digits and more,
// half cents, negative and not-a-number amounts, rows without a date, a lead
// too long to copy whole, a rate changed and extras), over many blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "cli/csv_rows.h"
#include "cli/json_object.h"
#include "cli/schedule_table.h"

namespace {

// The same table as a general one: its rows' cells, written the long way.
cli::Result long_way(cli::Result r) {
    cli::ResultTable& t = r.tables.front();
    const values::TableView view = t.view();
    for (std::size_t i = 0; i < view.size(); ++i) {
        values::Row& row = t.rows.emplace_back();
        for (std::size_t k = 0; k < view.width(i); ++k) row.push_back(view.cell(i, k));
    }
    t.schedule.reset();
    return r;
}

cli::Result schedule_result() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double amounts[] = {0.0,     -0.0,        0.005,        0.015,        2.675,
                              -12.345, 99999999.99, 99999999.995, 123456789.01, 1e15,
                              -4e12,   nan,         1e-300,       42.16,        9982.84};
    values::Schedule s;
    const std::size_t count = 2000;  // rows over several blocks
    s.reset(count);
    const long first = values::Date::from_ymd(2026, 1, 1)->days();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t n = std::size(amounts);
        const double end = amounts[(i * 7 + 3) % n];
        s.push({.balance = i % 3 == 0 ? amounts[(i * 7 + 3 + n - 7) % n] : amounts[i % n],
                .principal = amounts[(i + 1) % n],
                .interest = amounts[(i * 3) % n] * (i % 2 ? 1 : -1),
                .accrued = amounts[(i * 5 + 2) % n] + static_cast<double>(i),
                .end = end,
                .day = i % 11 == 5 ? values::kNoDay : static_cast<std::int32_t>(first + 30 * i),
                .number = static_cast<std::int32_t>(i + 1)});
    }
    cli::RowTerms terms{.rate = 6.125, .changes = {{.at = 700, .percent = 7.5}}};
    for (std::size_t i = 0; i < 900; ++i)
        terms.extras.push_back(amounts[(i * 11) % std::size(amounts)]);
    cli::Result r{.command = "payment"};
    r.inputs.push_back(
        {.key = "amount", .label = "Amount", .value = 100000.0, .kind = cli::Kind::money});
    r.tables.push_back(cli::schedule_table(std::move(s), {}, std::move(terms)));
    return r;
}

TEST(ScheduleRows, AreTheTablesCellsWrittenTheLongWay) {
    const cli::Result quick = schedule_result();
    const cli::Result slow = long_way(quick);
    ASSERT_FALSE(slow.tables.front().schedule);
    for (const std::string& id : {std::string("7"), std::string(300, 'k')}) {
        SCOPED_TRACE(id.size());
        const cli::LeadColumn lead{"loan", id};
        std::string csv_quick, csv_slow;
        cli::csv_rows(csv_quick, quick, &lead);
        cli::csv_rows(csv_slow, slow, &lead);
        EXPECT_GT(csv_quick.size(), std::size_t{64} << 10);
        EXPECT_TRUE(csv_quick == csv_slow) << csv_quick.substr(0, 400) << "\n"
                                           << csv_slow.substr(0, 400);
        for (const bool one_line : {true, false}) {
            std::string json_quick, json_slow;
            cli::json_object(json_quick, quick, &lead, one_line);
            cli::json_object(json_slow, slow, &lead, one_line);
            EXPECT_TRUE(json_quick == json_slow) << json_quick.substr(0, 400) << "\n"
                                                 << json_slow.substr(0, 400);
        }
    }
}

}  // namespace
