/*
 * Declares the options for a loan's terms, checks what they were given and sets them on a
 * formulas::Loan, throwing UsageError for terms that cannot stand together. declare_terms ties
 * each option to a field of a TermsInput; once that is filled, apply_terms copies the fields to a
 * loan whose term and first date are already set. Whether the payment covers the interest shows
 * only in the worked-out rows, so refuse_uncovered runs after apply_terms. Rate changes stay as
 * text in TermsInput and are parsed again wherever they are needed.
 */
#include "cli/loan_terms.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cli/payment_when.h"
#include "cli/usage_error.h"
#include "formulas/field_rules.h"
#include "formulas/schedule_engine.h"

namespace cli {

namespace {

// A number as it was most likely written: the shortest text that reads back
// as it.
std::string written(double v) {
    // The shortest form of a double takes at most 24 characters, so 32 hold it and only the end
    // pointer is read.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    // to_chars writes no terminating null, so the string is built from both ends.
    return {buf, end};
}


// The check that declare_terms hands to Options::texts: nullopt accepts the text, and a returned
// reason leaves out the option's name, which refusal() puts in front. No loan is known here, so
// whether a WHEN lies in the schedule is left to payment_number.
std::optional<std::string> check_rate_changes(const std::string& text) {
    const std::vector<std::string> words = when_words(text);
    for (const std::string& w : words)
        if (!when_and_value(w, formulas::kQuotedRateRule))
            return "'" + w + "' is not accepted; it takes WHEN:RATE, " + when_accepts() +
                   ", RATE " + std::string(formulas::kQuotedRateRule.accepts);
    // A text without words passes the loop untouched, so it is refused here.
    if (words.empty()) return "'" + text + "' is not accepted; it takes WHEN:RATE";
    return std::nullopt;
}

// The rate changes of `terms` set on `loan`, in the order of their payments.
void apply_rate_changes(const TermsInput& terms, formulas::Loan& loan) {
    // Without a change of rate there is nothing to keep the payment through, so the flag alone is
    // refused rather than ignored.
    if (terms.keep_payment && terms.rate_changes.empty())
        throw UsageError(
            "--keep-payment: takes --rate-change (the payment is kept through the changes of "
            "the rate)");
    if (terms.keep_payment && terms.method != 0)
        throw UsageError(
            "--keep-payment: --method equal-principal has no level payment to keep; give one "
            "of them");
    // Each change keeps the word it came from, so that the refusal of a duplicate can quote both
    // as they were typed.
    std::vector<std::pair<std::string, formulas::RateChange>> changes;
    for (const std::string& text : terms.rate_changes)
        for (const std::string& w : when_words(text)) {
            // The dereference relies on check_rate_changes having accepted the same text by the
            // same rule. The rate comes in percent and the loan takes a fraction: 6.5 becomes
            // 0.065.
            const WhenAndValue c = *when_and_value(w, formulas::kQuotedRateRule);
            changes.push_back(
                {w, {.at = payment_number(c.when, "--rate-change", w, loan), .rate = c.value / 100}});
        }
    // WHEN may be a number or a date, so changes can be ordered only by the payment each resolves
    // to: 13:7 5:6 becomes payments 5, 13. The stable sort keeps two changes at one payment in the
    // order given, which is the order the refusal names them in.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.second.at < b.second.at; });
    // After the sort, changes at the same payment are neighbours, so one pass finds them,
    // including a date and a number that meet at one payment.
    for (std::size_t k = 1; k < changes.size(); ++k)
        if (changes[k].second.at == changes[k - 1].second.at)
            throw UsageError("--rate-change: '" + changes[k - 1].first + "' and --rate-change '" +
                             changes[k].first + "' both change the rate at payment " +
                             std::to_string(changes[k].second.at));
    // Changes already on the loan are replaced, not added to.
    loan.rate_changes.clear();
    for (const auto& c : changes) {
        // A change at the first payment is the loan's rate from the start:
        // its payment figure, first period and last row are those of a loan
        // at that rate.
        if (c.second.at == 1)
            loan.rate = c.second.rate;
        else
            loan.rate_changes.push_back(c.second);
    }
    loan.keep_payment = terms.keep_payment;
}

// The rate change in force at payment k, as given.
std::string change_at(const TermsInput& terms, const formulas::Loan& loan, long k) {
    std::string given;
    for (const std::string& text : terms.rate_changes)
        for (const std::string& w : when_words(text)) {
            const WhenAndValue c = *when_and_value(w, formulas::kQuotedRateRule);
            const long at = payment_number(c.when, "--rate-change", w, loan);
            if (at <= k) given = w;
        }
    return given;
}

}  // namespace

// The order of the tests picks the message: each `uncovered` case relies on the ones before it
// having thrown. With `uncovered` at 0 and `unpaid` false the call does nothing.
void refuse_uncovered(const TermsInput& terms, const formulas::Loan& loan,
                      const formulas::PaymentCoverage& c) {
    // The flag alone is not enough: with --keep-payment and 1:7 as the only change,
    // apply_rate_changes moves the 7 % into loan.rate and leaves rate_changes empty, so the loan
    // counts as one without a kept payment.
    const bool kept = loan.keep_payment && !loan.rate_changes.empty();
    if (c.uncovered > 0 && !kept && loan.compounding != formulas::RateCompounding::daily)
        throw UsageError("--rate: at this rate the payment in cents no longer covers the interest "
                         "of payment " + std::to_string(c.uncovered) +
                         ": the cent it falls short by grows with the balance, and the loan would "
                         "never be paid off (give a lower --rate, or --rounding none)");
    // Only daily compounding is left for this message, whichever the rounding.
    if (c.uncovered > 0 && !kept)
        throw UsageError("--compounding daily: the payment no longer covers the interest of "
                         "payment " + std::to_string(c.uncovered) +
                         " by the day; the balance would grow and the loan never be paid off (give a "
                         "lower --rate or more payments a year)");
    // Here the payment is a kept one, so the message can name the rate change in force at the
    // payment that falls short.
    if (c.uncovered > 0)
        throw UsageError("--keep-payment: the payment no longer covers the interest of payment " +
                         std::to_string(c.uncovered) + " at --rate-change '" +
                         change_at(terms, loan, c.uncovered) +
                         "'; leave --keep-payment out to have the payment follow the rate");
    if (c.unpaid)
        throw UsageError(
            "--keep-payment: with --rate-change the payment does not pay the loan off within 75 "
            "years of payments; leave --keep-payment out to have the payment follow the rate");
}

void refuse_uncovered(const TermsInput& terms, const formulas::Loan& loan) {
    const bool kept = loan.keep_payment && !loan.rate_changes.empty();
    // A loan with neither a kept payment nor daily compounding returns here, before the cost of
    // working out its rows.
    if (!kept && loan.compounding != formulas::RateCompounding::daily) return;
    if (loan.rounding == formulas::Rounding::cents) {
        refuse_uncovered(terms, loan, formulas::cents_schedule(loan).coverage);
        return;
    }
    // The rows are made only for the coverage found along the way and are dropped on return.
    values::Schedule rows;
    refuse_uncovered(terms, loan, formulas::plain_schedule_into(rows, loan).coverage);
}

std::vector<formulas::RateChange> rate_change_payments(const TermsInput& terms,
                                                       const formulas::Loan& loan) {
    try {
        // The changes are applied to a copy, so the caller's loan keeps its own rate and changes.
        formulas::Loan given = loan;
        apply_rate_changes(terms, given);
        // A change at payment 1 is not in this list, as apply_rate_changes has made it the rate of
        // the copy.
        return given.rate_changes;
    } catch (const UsageError&) {
        // One refused change empties the whole list, and so do two changes at one payment. The
        // refusal itself is dropped here, since apply_terms throws it for the same terms.
        return {};
    }
}

// The options write straight into the fields of `target`, which must therefore outlive the
// parsing. The values it holds now matter too: each choice takes its fallback from the index
// already in its field.
void declare_terms(Options& o, TermsInput& target, unsigned which) {
    if (which & kPerYearOption)
        o.choice("--per-year", "N",
                 "payments a year: every 12 / N months up to 12, twice a\n"
                 "month (24, from a first day of 1 to 15), every 2 or 1\n"
                 "weeks (26, 52); --term counts payments",
                 {std::begin(kPerYearWords), std::end(kPerYearWords)}, target.per_year);
    if (which & kAcceleratedOption)
        o.flag("--accelerated",
               "with --per-year 26 or 52: a half or a quarter of the\n"
               "monthly payment over the same years, paid until the\n"
               "loan is paid",
               target.accelerated);
    if (which & kCompoundingOption)
        o.choice("--compounding", "RULE",
                 "period: the rate / --per-year; monthly, semiannual,\n"
                 "annual: compounded so often; daily: by the day",
                 {std::begin(kCompoundingWords), std::end(kCompoundingWords)}, target.compounding);
    if (which & kMethodOption)
        o.choice("--method", "M",
                 "level: one payment; equal-principal: amount / term of\n"
                 "principal a row and its interest",
                 {std::begin(kMethodWords), std::end(kMethodWords)}, target.method);
    // The field is optional, so an option left out stays empty, which first_term_given tells apart
    // from a number given.
    if (which & kInterestOnlyOption)
        o.number("--interest-only", "K", "the first K payments pay the interest alone",
                 formulas::kPaymentNumberRule, target.interest_only);
    if (which & kBalloonOption)
        o.number("--balloon", "K", "payment K pays the balance then left",
                 formulas::kPaymentNumberRule, target.balloon);
    if (which & kRateChangeOption) {
        o.texts("--rate-change", "WHEN:RATE",
                "the annual rate RATE from payment number WHEN, or from\n"
                "the first payment dated on or after the date WHEN; the\n"
                "payment becomes the level one of the balance left over\n"
                "the payments left (repeated)",
                check_rate_changes, target.rate_changes);
        o.flag("--keep-payment",
               "with --rate-change: the payment stays and the term\n"
               "moves",
               target.keep_payment);
    }
    if (which & kFundedOption)
        o.date("--funded",
               "the day the money was lent (default: one period before\n"
               "--first); an odd first period as Regulation Z counts it",
               target.funded);
}

// Built on first_term_given, so a new term has to be added in that one place for both to see it.
bool terms_given(const TermsInput& terms) {
    return !first_term_given(terms).empty();
}

// A term counts as given only when it differs from its default: --per-year 12 typed out reads as
// not given. With several given, the order of the tests decides which is named.
std::string first_term_given(const TermsInput& terms) {
    // The default is index 4, not 0, so it is read from a fresh TermsInput.
    if (terms.per_year != TermsInput{}.per_year) return "--per-year";
    if (terms.accelerated) return "--accelerated";
    if (terms.compounding != 0) return "--compounding";
    if (terms.method != 0) return "--method";
    if (terms.interest_only) return "--interest-only";
    if (terms.balloon) return "--balloon";
    if (!terms.rate_changes.empty()) return "--rate-change";
    if (terms.keep_payment) return "--keep-payment";
    if (terms.funded) return "--funded";
    return "";
}

int per_year_of(const TermsInput& terms) {
    // The word's digits, read without making a string of them.
    int n = 0;
    // Holds as long as each word is digits alone: "26" goes 0, 2, 26.
    for (const char* c = kPerYearWords[terms.per_year]; *c; ++c) n = n * 10 + (*c - '0');
    return n;
}

// The fields are set while the checks run, so after a throw `loan` is partly changed.
void apply_terms(const TermsInput& terms, formulas::Loan& loan) {
    loan.per_year = per_year_of(terms);
    loan.accelerated = terms.accelerated;
    // The cast is right only while kCompoundingWords follows the order of the enum, and likewise
    // kMethodWords for the line below: a word added to one side must be added at the same place on
    // the other.
    loan.compounding = static_cast<formulas::RateCompounding>(terms.compounding);
    loan.method = static_cast<formulas::Method>(terms.method);
    // On the loan 0 stands for not given, for the balloon as well.
    loan.interest_only = static_cast<long>(terms.interest_only.value_or(0));
    loan.balloon = static_cast<long>(terms.balloon.value_or(0));
    if (terms.funded) {
        loan.funded = *terms.funded;
        // Funding on the day of the first payment itself passes. Without a first date there is
        // nothing to compare with, and both checks are skipped.
        if (!loan.first.empty() && loan.funded.days() > loan.first.days())
            throw UsageError("--funded: " + loan.funded.to_string() +
                             " is after the first payment (--first " + loan.first.to_string() +
                             ")");
        // Twelve periods at 12 a year make the year; a loan funded exactly that long before the
        // first payment still passes.
        if (!loan.first.empty() &&
            loan.funded.days() < formulas::periods_before(loan.first, 12, 12).days())
            throw UsageError("--funded: " + loan.funded.to_string() +
                             " is more than a year before the first payment (--first " +
                             loan.first.to_string() + ")");
    }
    if (terms.accelerated) {
        // The temporary TermsInput carries just these three terms, the rest at their defaults, so
        // first_term_given answers with one of the three names or "". The first one given is the
        // one refused.
        for (const char* other : {"--method", "--interest-only", "--balloon"})
            if (first_term_given({.method = terms.method,
                                  .interest_only = terms.interest_only,
                                  .balloon = terms.balloon}) == other)
                throw UsageError("--accelerated: sets the payment itself, which " +
                                 std::string(other) + " sets too; give one of them");
    }
    // K must leave at least one payment after it: with a term of 360, 359 passes and 360 is
    // refused.
    for (const auto& [name, k] :
         {std::pair{"--interest-only", terms.interest_only}, std::pair{"--balloon", terms.balloon}})
        if (k && !(*k < loan.term))
            throw UsageError(std::string(name) + ": takes a payment before the last of --term (" +
                             written(*k) + " is not below " + written(loan.term) + ")");
    // The balloon comes strictly after the interest-only payments: with --interest-only 60, a
    // balloon at 60 is refused and 61 passes.
    if (terms.interest_only && terms.balloon && !(*terms.interest_only < *terms.balloon))
        throw UsageError("--balloon: payment " + written(*terms.balloon) +
                         " falls within the interest alone of --interest-only " +
                         written(*terms.interest_only) + "; it takes a payment after it (above " +
                         written(*terms.interest_only) + ")");
    const int n = loan.per_year;
    if (terms.accelerated && n != 26 && n != 52)
        throw UsageError("--accelerated: takes --per-year 26 or 52 (given --per-year " +
                         std::to_string(n) + ")");
    // The term may have decimals, so the bound is the first whole number past 75 years: with 12 a
    // year, 900.99 passes and 901 is refused.
    if (!(loan.term < 75.0 * n + 1))
        throw UsageError("--term: '" + written(loan.term) +
                         "' is not accepted; it takes a number above 0 and below " +
                         std::to_string(75 * n + 1) + ", with at most 2 decimals (the term in " +
                         (n == 12 ? std::string("monthly periods")
                                  : "payments, 75 years of " + std::to_string(n) + " a year") +
                         ")");
    if (n == 24 && !loan.first.empty() && loan.first.day() > 15)
        throw UsageError(
            "--first: with --per-year 24 the first payment falls on day 1 to 15 "
            "of its month (the second comes 15 days later)");
    // Comes last because payment_number finds a WHEN in the loan's schedule, which needs the
    // payments a year set above and a term within bounds.
    apply_rate_changes(terms, loan);
}

}  // namespace cli
