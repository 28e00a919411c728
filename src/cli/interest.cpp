// `pelverin interest`: the interest-due calculator's figures.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/input_rule.h"
#include "cli/no_table.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/interest.h"
#include "formulas/interest_result.h"

namespace cli {

namespace {

// What the options write and the calculation reads. The closure made by declare_interest settles
// from and from_given on a copy before interest() sees it.
struct InterestInput {
    values::Date from{};             // dt1: --from, or today
    // Kept apart from `from` so that a typed date can be told from the default; when empty, today
    // stays in force.
    std::optional<values::Date> given_from;
    // Changes only the wording of the refusals, not a figure.
    bool from_given = false;
    std::optional<values::Date> to;  // dt2
    std::optional<double> days;      // days
    double amount = 0;               // amt
    double rate = 0;                 // rate, in percent
    double year_days = 360;          // yrdays
    std::size_t compounding = 0;     // an index of kCompoundings
};

// Ties a word of --compound to the formula it selects.
struct CompoundingName {
    const char* name;
    formulas::Compounding compounding;
};

// The order matters: --compound stores an index into this array, and InterestInput starts at index
// 0, so a different first row would change the default.
constexpr CompoundingName kCompoundings[] = {{"simple", formulas::Compounding::Simple},
                                             {"annually", formulas::Compounding::Annually},
                                             {"monthly", formulas::Compounding::Monthly}};

// Throws UsageError for a span of no days, as the calculator refuses it.
Result interest(const InterestInput& in) {
    // The span as the calculator's first pass works it out: a number of days
    // moves the end date, otherwise the dates give the days.
    const formulas::DaySpan entered{in.from, in.to.value_or(in.from),
                                    in.days ? std::lround(*in.days) : 0};
    // Without --days the count passed is 0 and the dates decide; without --to both dates are the
    // starting date and the count decides.
    const auto span = formulas::interest_span(entered, {});
    if (!span)
        throw UsageError(std::string("--to: the span from ") +
                         (in.from_given ? "--from" : "today (the default of --from)") +
                         " to --to is zero days; give a later date or --days N");
    const CompoundingName& compound = kCompoundings[in.compounding];
    // The rate is held in percent and passed as a fraction: 6 goes in as 0.06. The result includes
    // the amount itself, which is why it is subtracted for the interest due.
    const double fv =
        formulas::future_value(in.amount, in.rate / 100, static_cast<double>(span->days),
                               in.year_days, compound.compounding);
    // Of --to and --days the one not given has no value.
    Result r{.command = "interest",
             .inputs = {{"from", "Starting date", in.from, Kind::date},
                        {"to", "Ending date", in.to.value_or(values::Date{}), Kind::date},
                        {"days", "Number of days", in.days ? values::Value(*in.days) : kNone,
                         Kind::count}}};
    r.inputs.insert(r.inputs.end(),
                    {{"amount", "Amount", in.amount, Kind::money},
                     {"rate", "Rate", in.rate, Kind::percent},
                     {"year_days", "Days per year", in.year_days, Kind::count},
                     {"compound", "Compound", std::string(compound.name), Kind::text}});
    // The figures carry the span as worked out, the inputs as it was given: with --days 30 the
    // input "to" is an empty date, and the end date appears only here.
    r.figures =
        items_of(formulas::InterestResult{.start = span->start,
                                          .end = span->end,
                                          .days = static_cast<double>(span->end - span->start),
                                          .interest_due = fv - in.amount,
                                          .future_value = fv});
    return r;
}

}  // namespace

Compute declare_interest(Options& o, const Context& context) {
    // Shared with the returned closure, because the options' targets must outlive this function.
    auto in = std::make_shared<InterestInput>();
    // Set before any option is read, so it holds when --from is absent.
    in->from = context.today;
    std::vector<std::string> compoundings;
    // Built from the same array in the same order, so the index of the chosen word is also the
    // index of its formula.
    for (const auto& c : kCompoundings) compoundings.emplace_back(c.name);
    o.date("--from", "the starting date", in->given_from);
    o.last().fallback = "today";
    o.date("--to", "the ending date (give --to or --days)", in->to);
    o.number("--days", "N", "the number of days (give --to or --days)", formulas::kDaysRule,
             in->days);
    o.number("--amount", "A", "the amount", formulas::kInterestAmountRule, in->amount);
    o.number("--rate", "R", "the annual interest rate in percent", formulas::kInterestRateRule,
             in->rate);
    o.number("--year-days", "Y", "the days per year (default: 360)", formulas::kYearDaysRule,
             in->year_days, 360.0);
    o.choice("--compound", "C", "how the interest is compounded", std::move(compoundings),
             in->compounding);
    // Checks that involve two options wait for this call, when both have been read, whichever
    // order they were written in.
    return [in](bool with_table) {
        refuse_table_formats(with_table, "interest");
        // Works on a copy, so the parsed input keeps today as its fallback for a further call.
        InterestInput given = *in;
        given.from_given = given.given_from.has_value();
        given.from = given.given_from.value_or(given.from);
        // After this check and the next, exactly one of the two is set, which interest() relies on
        // when it fills in the absent one.
        if (given.to && given.days) throw UsageError("--to and --days: give one of them, not both");
        if (!given.to && !given.days)
            throw UsageError("--to or --days is missing; give one of them");
        // The calculator counts a span backwards too; interest over days that
        // run backwards is no interest due.
        if (given.to && *given.to - given.from < 0)
            throw UsageError("--to: " + given.to->to_string() + " is before the starting date " +
                             given.from.to_string() +
                             (given.from_given ? "" : " (today, the default of --from)"));
        // An end date equal to the start gets this far and is refused by interest() as a span of
        // zero days.
        return interest(given);
    };
}

}  // namespace cli
