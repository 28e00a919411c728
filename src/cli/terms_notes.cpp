/*
 * Puts a loan's terms into words for the notes of a result, and records in the result where the
 * rate changes. The terms hold positions in word lists such as kPerYearWords, and the arrays here
 * are read at the same positions, so a list and its array must keep one order. name_terms adds the
 * lines first and then, for an input with a first date and a term, has the changes marked.
 */
#include "cli/terms_notes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/payment_when.h"

namespace cli {

namespace {

// How a number of payments a year is said, in the order of kPerYearWords.
constexpr std::string_view kEvery[] = {"once a year",     "every 6 months", "every 3 months",
                                       "every 2 months",  "every month",    "twice a month",
                                       "every 2 weeks",   "every week"};

// How often a rate compounds, and how many times a year, in the order of
// kCompoundingWords (the period's and the day's are said otherwise).
constexpr std::string_view kCompounded[] = {"", "monthly", "twice a year", "yearly", ""};
// The blank entries only hold the places of the two rules that how_compounded answers before it
// reads this array.
constexpr std::string_view kTimes[] = {"", "12", "2", "1", ""};

std::string how_often(const TermsInput& terms) {
    const std::string n = kPerYearWords[terms.per_year];
    std::string line = n + (n == "1" ? " payment" : " payments") + " a year (" +
                       std::string(kEvery[terms.per_year]) + ")";
    // Half is said for 26 payments a year and a quarter for any other number, so 26 reads
    // "accelerated: half the monthly payment".
    if (terms.accelerated)
        line += std::string(", accelerated: ") + (n == "26" ? "half" : "a quarter of") +
                " the monthly payment";
    return line;
}

std::string how_compounded(const TermsInput& terms) {
    const std::string n = kPerYearWords[terms.per_year];
    const std::string_view rule = kCompoundingWords[terms.compounding];
    if (rule == "period") return "Interest: the annual rate / " + n + " a period";
    if (rule == "daily") return "Interest by the day: the balance x the rate x its days / 365";
    // Twice a year with 12 payments gives "(1 + rate / 2)^(2 / 12) - 1 a period"; yearly drops the
    // division by one and gives "(1 + rate)^(1 / 12) - 1 a period".
    const std::string c(kTimes[terms.compounding]);
    return "Interest compounded " + std::string(kCompounded[terms.compounding]) + ": (1 + rate" +
           (c == "1" ? "" : " / " + c) + ")^(" + c + " / " + n + ") - 1 a period";
}

// How the principal is repaid: a line, then one for payments of interest
// alone and one for a balloon.
std::vector<std::string> how_repaid(const TermsInput& terms) {
    // The cast drops the decimals that std::to_string gives a double: 6 is said as "6", not
    // "6.000000".
    const auto whole = [](double k) { return std::to_string(static_cast<long>(k)); };
    std::vector<std::string> out{std::string_view(kMethodWords[terms.method]) == "level"
                                     ? "Repaid by level payments"
                                     : "Repaid in equal parts of the amount, each with its interest"};
    if (terms.interest_only)
        out.push_back(*terms.interest_only == 1
                          ? std::string("The first payment pays the interest alone")
                          : "The first " + whole(*terms.interest_only) +
                                " payments pay the interest alone");
    if (terms.balloon)
        out.push_back("Payment " + whole(*terms.balloon) +
                      " pays the balance then left (a balloon)");
    if (terms.funded)
        out.push_back("Funded " + terms.funded->to_string() + ", an odd first period to the first payment");
    // A line for each change of the rate, whose row the text marks '*'.
    for (const std::string& text : terms.rate_changes)
        for (const std::string& change : when_words(text)) {
            // A change reads as when:rate, split at its last colon. A when of digits alone is a
            // payment number, and any other character makes it a date. Without keep_payment,
            // "13:5.5" becomes "* 5.5 % a year from payment 13, the payment re-amortised".
            const auto colon = change.rfind(':');
            const std::string when = change.substr(0, colon);
            const bool date = when.find_first_not_of("0123456789") != std::string::npos;
            const bool kept = terms.keep_payment;
            out.push_back("* " + change.substr(colon + 1) + " % a year from " +
                          (date ? "the payment on or after " + when + (kept ? ", kept" : ", re-amortised")
                                  : "payment " + when +
                                        (kept ? ", the payment kept" : ", the payment re-amortised")));
        }
    return out;
}

}  // namespace

// With no changes the result is left untouched, earlier marks included. Otherwise the marks and
// the list are cleared before they are filled, so a second call doesn't double them.
void mark_rate_changes(const TermsInput& terms, double term, const values::Date& first, Result& r) {
    if (terms.rate_changes.empty()) return;
    const formulas::Loan loan{.term = term, .first = first, .per_year = per_year_of(terms)};
    const std::vector<formulas::RateChange> changes = rate_change_payments(terms, loan);
    for (ResultTable& t : r.tables) {
        if (t.key != "schedule") continue;
        t.marked.clear();
        // Payments count from 1 and rows from 0, so a change at payment 13 marks row 12.
        // text_table goes through the marks once, in step with the rows, so they must come in
        // rising order.
        for (const formulas::RateChange& c : changes)
            t.marked.push_back(static_cast<std::size_t>(c.at - 1));
    }
    // The pictures mark them too.
    r.rate_changes.clear();
    // The rate is a fraction here and a percentage in the result: 0.055 becomes 5.5. The list is
    // filled even when no table has the key schedule.
    for (const formulas::RateChange& c : changes)
        r.rate_changes.push_back({.at = c.at, .percent = c.rate * 100});
}

std::vector<std::string> terms_notes(const TermsInput& terms) {
    // Without this return every loan would gain at least three lines, since each of the helpers
    // below gives one or more.
    if (!terms_given(terms)) return {};
    std::vector<std::string> out{how_often(terms), how_compounded(terms)};
    for (std::string& line : how_repaid(terms)) out.push_back(std::move(line));
    return out;
}

}  // namespace cli
