/*
 * Carries the extra-principal options from the command line to a schedule, its figures and its
 * table. declare_extras binds the options to an ExtraInput, apply_extras turns that into extras of
 * a Loan, and extra_outcome runs the loan with and without them. The run is made either in whole
 * cents or in plain numbers, and ExtraOutcome::cents tells balance_after and extra_table which set
 * of rows to read. extra_figures and extra_table work from the finished outcome and compute no
 * schedule of their own.
 */
#include "cli/extra_payments.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>

#include "cli/cents_rounding.h"
#include "cli/input_rule.h"
#include "cli/payment_when.h"
#include "cli/schedule_table.h"
#include "cli/usage_error.h"
#include "formulas/field_rules.h"
#include "formulas/schedule_engine.h"

namespace cli {

namespace {

// An amount of an extra payment: dollars and cents, none below 0.
constexpr const formulas::FieldRule& kExtraAmountRule = formulas::kCentsAmountRule;
// A payment number of the schedule.
constexpr formulas::FieldRule kPaymentNumberRule{
    .picture = "9999",
    .low_open = true,
    .high = 9999,
    .accepts = "a whole number from 1 to 9999"};

// Checks one --extra-on text, which may hold several WHEN:AMOUNT words, and names the first bad
// one. apply_extras relies on this check when it parses the same words again.
std::optional<std::string> check_one_off(const std::string& text) {
    const std::vector<std::string> words = when_words(text);
    for (const std::string& w : words)
        if (!when_and_value(w, kExtraAmountRule))
            return "'" + w + "' is not accepted; it takes WHEN:AMOUNT, " + when_accepts() +
                   ", AMOUNT from 0 to 999999999.99 with at most 2 decimals";
    // A text without words passes the loop above untested, so it is refused here.
    if (words.empty()) return "'" + text + "' is not accepted; it takes WHEN:AMOUNT";
    return std::nullopt;
}

// The shortest text that reads back as `v`: 360 gives "360" and 12.5 gives "12.5". No double needs
// more than the 32 characters.
std::string whole(double v) {
    char buf[32];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

}  // namespace

void declare_extras(Options& o, ExtraInput& target) {
    o.number("--extra", "AMOUNT",
             "extra principal with every payment from --extra-from",
             kExtraAmountRule, target.amount);
    // last() is the option just declared, so this line has to follow its own declaration directly.
    o.last().named = &target.named;
    o.number("--extra-from", "K", "the payment the extra payments start with (default: 1)",
             kPaymentNumberRule, target.from);
    o.last().named = &target.named;
    o.number("--extra-every", "M", "the extra paid with every M-th payment (default: 1)",
             kPaymentNumberRule, target.every);
    o.last().named = &target.named;
    o.texts("--extra-on", "WHEN:AMOUNT",
            "a one-off extra with payment number WHEN, or with the\n"
            "first payment dated on or after the date WHEN (repeated)",
            check_one_off, target.on);
    o.last().named = &target.named;
}

bool extras_given(const ExtraInput& e) {
    // Asks whether an option was given, not whether it is nonzero: --extra 0 counts as given.
    return e.amount || e.from || e.every || !e.on.empty();
}

void apply_extras(const ExtraInput& e, formulas::Loan& loan) {
    // Leaves the loan entirely as it was, `pays_off` included, when no extra option is given.
    if (!extras_given(e)) return;
    // A start or an interval means nothing without an amount. When both are given, --extra-from is
    // the one named.
    if (!e.amount && (e.from || e.every))
        throw UsageError(std::string(e.from ? "--extra-from" : "--extra-every") +
                         ": takes --extra (the amount paid with those payments)");
    // The last payment number an extra may start at: a term of 12.5 gives 12, and a term below 1
    // gives 0, which puts every payment number outside.
    const long rows = loan.term >= 1 ? static_cast<long>(std::floor(loan.term)) : 0;
    const auto outside = [&](const std::string& option, const std::string& what) {
        return UsageError(option + ": " + what + " is outside the schedule of --term " +
                          whole(loan.term) + " (payments 1 to " + std::to_string(rows) + ")");
    };
    loan.pays_off = true;
    if (e.amount) {
        const long from = static_cast<long>(e.from.value_or(1));
        if (from > rows) throw outside("--extra-from", "payment " + std::to_string(from));
        // The count sets no end of its own, so the extras go on for as long as the schedule does.
        loan.extras.push_back({.amount = *e.amount,
                               .from = from,
                               .every = static_cast<long>(e.every.value_or(1)),
                               .count = std::numeric_limits<long>::max()});
    }
    for (const std::string& text : e.on)
        for (const std::string& w : when_words(text)) {
            // Dereferenced without a test, because check_one_off has already refused any word that
            // does not parse under this rule.
            const WhenAndValue o = *when_and_value(w, kExtraAmountRule);
            const long number = payment_number(o.when, "--extra-on", w, loan);
            // Each one-off is an entry of its own; two for the same payment are not merged here,
            // nor with the regular extra.
            loan.extras.push_back({.amount = o.value, .from = number, .every = 1, .count = 1});
        }
}

std::vector<Item> with_extra_inputs(std::vector<Item> inputs, const ExtraInput& e) {
    std::string on;
    for (const std::string& t : e.on) on += (on.empty() ? "" : " ") + t;
    // The start and interval defaults of 1 are shown only beside an amount; without one all three
    // items are blank. They are still added, so the list of keys is the same whichever options
    // were given.
    const auto given = [&](double v) { return e.amount ? values::Value(v) : kNone; };
    inputs.push_back({"extra", "Extra to principal", given(e.amount.value_or(0)), Kind::money});
    inputs.push_back({"extra_from", "Extra from payment", given(e.from.value_or(1)), Kind::count});
    inputs.push_back({"extra_every", "Extra every", given(e.every.value_or(1)), Kind::count});
    inputs.push_back(
        {"extra_on", "One-off extras", on.empty() ? kNone : values::Value(on), Kind::text});
    return inputs;
}

// The balance once `k` payments are made. Rows count from 0, so k = 5 reads the end of row 4; k of
// 0 or less reads the opening balance in the first row. Past the last filled row the loan is paid
// off and the answer is 0, as it is for a schedule with no rows.
double ExtraOutcome::balance_after(long k) const {
    if (cents) return formulas::in_units(cents_rows.balance_after(k));
    if (k <= 0) return plain_rows.filled() > 0 ? plain_rows.row(0).balance : 0;
    if (static_cast<std::size_t>(k) > plain_rows.filled()) return 0;
    return plain_rows.row(static_cast<std::size_t>(k) - 1).end;
}

ExtraOutcome extra_outcome(formulas::Loan loan, const ExtraInput& extras) {
    ExtraOutcome o{.cents = loan.rounding == formulas::Rounding::cents};
    loan.pays_off = true;
    // Copied after `pays_off` is set and before the extras are applied, so the two loans compared
    // differ in the extras alone. `loan` is a copy too, and the caller's stays unchanged.
    formulas::Loan without = loan;
    apply_extras(extras, loan);
    o.loan = loan;
    if (o.cents) {
        o.cents_rows = formulas::cents_schedule(loan);
        o.interest = formulas::in_units(o.cents_rows.interest_paid());
        o.interest_without = formulas::in_units(formulas::cents_schedule(without).interest_paid());
        o.extra_paid = formulas::in_units(o.cents_rows.total_drop_ins());
        o.payments = static_cast<double>(o.cents_rows.rows.size());
        o.final_payment = formulas::in_units(o.cents_rows.final_payment());
        for (const formulas::CentsRow& r : o.cents_rows.rows)
            o.by_row.push_back(formulas::in_units(r.drop_in));
        return o;
    }
    const formulas::ExtraTally tally = formulas::plain_schedule_into(o.plain_rows, loan);
    values::Schedule base;
    formulas::plain_schedule_into(base, without);
    const auto interest_of = [](const values::Schedule& s) {
        // `accrued` is a running total, so the last filled row holds the interest of the whole
        // schedule.
        return s.filled() > 0 ? s.row(s.filled() - 1).accrued : 0.0;
    };
    o.interest = interest_of(o.plain_rows);
    o.interest_without = interest_of(base);
    o.extra_paid = tally.total;
    // Counts the rows filled, not the size: extras can end the loan before the schedule's room is
    // used up.
    o.payments = static_cast<double>(o.plain_rows.filled());
    o.by_row = tally.by_row;
    return o;
}

std::vector<Item> extra_figures(const ExtraOutcome& o) {
    return {{"payments_made", "Payments made", o.payments, Kind::count},
            {"extra_paid", "Extra principal paid", o.extra_paid, Kind::money},
            {"interest_saved", "Interest saved", o.interest_without - o.interest, Kind::money}};
}

ResultTable extra_table(const ExtraOutcome& o, std::vector<std::string> headings) {
    RowTerms terms = row_terms_of(o.loan);
    terms.extras = o.by_row;
    terms.extra_column = true;
    ResultTable t = o.cents ? cents_schedule_table(o.cents_rows, std::move(headings), o.loan)
                            : schedule_table(o.plain_rows, std::move(headings), terms);
    // Set for both kinds of table, since cents_schedule_table was not given these terms. The
    // lambda below reads them from `t`, so the move has to come first.
    t.row_terms = std::move(terms);
    const auto extra_of = [&](std::size_t i) { return t.row_terms->extra_of(i); };
    // A Schedule has a fixed set of columns with no place for the extra, so its rows are copied
    // out as general cells with one more at the end.
    if (t.schedule) {
        const values::Schedule& s = *t.schedule;
        values::Table rows;
        // The rows end with the one that pays the loan off.
        rows.reserve(s.filled());
        for (std::size_t i = 0; i < s.filled(); ++i) {
            values::Row row;
            for (std::size_t c = 0; c < values::kScheduleColumns; ++c) row.push_back(s.cell(i, c));
            row.emplace_back(extra_of(i));
            rows.push_back(std::move(row));
        }
        t.rows = std::move(rows);
        // Dropped so that the table has one source of rows, the one with the extra cell.
        t.schedule.reset();
    } else {
        for (std::size_t i = 0; i < t.rows.size(); ++i) t.rows[i].emplace_back(extra_of(i));
    }
    // The heading matches the cell appended to each row above; column and cells must be added
    // together, or the row width and the column count disagree.
    t.columns.push_back({"extra", "Extra", Kind::money});
    return t;
}

}  // namespace cli
