#include "cli/interest.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "cli/input_rule.h"
#include "cli/usage_error.h"

namespace cli {

namespace {

struct CompoundingName {
    const char* name;
    loan::Compounding compounding;
};

constexpr CompoundingName kCompoundings[] = {{"simple", loan::Compounding::Simple},
                                             {"annually", loan::Compounding::Annually},
                                             {"monthly", loan::Compounding::Monthly}};

const char* name_of(loan::Compounding c) {
    for (const auto& n : kCompoundings)
        if (n.compounding == c) return n.name;
    return "";
}

}  // namespace

Result interest(const InterestInput& in) {
    // The span as the calculator's first pass works it out: a number of days
    // moves the end date, otherwise the dates give the days.
    const loan::DaySpan entered{in.from, in.to.value_or(in.from),
                                in.days ? std::lround(*in.days) : 0};
    const auto span = loan::interest_span(entered, {});
    if (!span)
        throw UsageError(
            "--to: the span from --from to --to is zero days; give a later date "
            "or --days N");
    const double fv = loan::future_value(in.amount, in.rate / 100, static_cast<double>(span->days),
                                         in.year_days, in.compounding);
    Result r{.command = "interest", .inputs = {{"from", "Starting date", in.from, Kind::date}}};
    if (in.to) r.inputs.push_back({"to", "Ending date", *in.to, Kind::date});
    if (in.days) r.inputs.push_back({"days", "Number of days", *in.days, Kind::count});
    r.inputs.insert(r.inputs.end(),
                    {{"amount", "Amount", in.amount, Kind::money},
                     {"rate", "Rate", in.rate, Kind::percent},
                     {"year_days", "Days per year", in.year_days, Kind::count},
                     {"compound", "Compound", std::string(name_of(in.compounding)), Kind::text}});
    r.figures = {
        {"start", "Starting date", span->start, Kind::date},
        {"start_weekday", "Starting weekday", span->start.weekday_name(), Kind::text},
        {"end", "Ending date", span->end, Kind::date},
        {"end_weekday", "Ending weekday", span->end.weekday_name(), Kind::text},
        {"span_days", "Days", static_cast<double>(span->end - span->start), Kind::count},
        {"interest_due", "Interest due", fv - in.amount, Kind::money},
        {"future_value", "Future value", fv, Kind::money},
    };
    return r;
}

Command interest_command(CLI::App& root, const Context& context) {
    Command c;
    c.app = root.add_subcommand("interest", "the interest due on an amount over a span of days");
    c.options = std::make_unique<Options>(*c.app);
    auto in = std::make_shared<InterestInput>();
    auto to = std::make_shared<values::Date>();
    auto days = std::make_shared<double>(0);
    auto compound = std::make_shared<std::string>("simple");
    in->from = context.today;
    c.options->date("--from", "the starting date", "today", in->from);
    c.options->date("--to", "the ending date (give --to or --days)", "", *to);
    c.options->number("--days", "N", "the number of days (give --to or --days)", kDays, *days, 0.0);
    c.options->number("--amount", "A", "the amount", kInterestAmount, in->amount);
    c.options->number("--rate", "R", "the annual interest rate in percent", kInterestRate,
                      in->rate);
    c.options->number("--year-days", "Y", "the days per year (default: 360)", kYearDays,
                      in->year_days, 360.0);
    c.app->add_option("--compound", *compound, "simple, annually or monthly (default: simple)")
        ->type_name("C")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    CLI::App* app = c.app;
    c.compute = [in, to, days, compound, app](bool with_table) {
        if (with_table)
            throw UsageError(
                "--format: interest has no table for a report or worksheet; give "
                "--format text, csv or json");
        InterestInput given = *in;
        const bool has_to = app->count("--to") > 0 && !to->empty();
        const bool has_days = app->count("--days") > 0;
        if (has_to && has_days) throw UsageError("--to and --days: give one of them, not both");
        if (!has_to && !has_days) throw UsageError("--to or --days is missing; give one of them");
        // The calculator counts a span backwards too; interest over days that
        // run backwards is no interest due.
        if (has_to && *to - given.from < 0)
            throw UsageError("--to: " + to->to_string() + " is before the starting date " +
                             given.from.to_string());
        if (has_to) given.to = *to;
        if (has_days) given.days = *days;
        const auto named = std::find_if(std::begin(kCompoundings), std::end(kCompoundings),
                                        [&](const auto& n) { return *compound == n.name; });
        if (named == std::end(kCompoundings))
            throw UsageError("--compound: '" + *compound +
                             "' is not accepted; it takes simple, annually or monthly");
        given.compounding = named->compounding;
        return interest(given);
    };
    return c;
}

}  // namespace cli
