/*
 * Reads texts such as 12:250 and turns their WHEN half into a payment number of one loan's
 * schedule. when_words parts a text into words, and when_and_value checks both halves of one word
 * without knowing the loan. payment_number then settles the number or date against the loan, and
 * throws UsageError when the schedule has no such payment.
 */
#include "cli/payment_when.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "cli/input_rule.h"
#include "cli/options.h"
#include "cli/usage_error.h"
#include "formulas/schedule_engine.h"

namespace cli {

namespace {

// A payment number of the schedule.
constexpr formulas::FieldRule kWhenNumberRule{
    .picture = "9999",
    .low_open = true,
    .high = 9999,
    .accepts = "a whole number from 1 to 9999"};

std::string whole(double v) {
    // The shortest digits that give the value back, so 360 reads as 360; 32 characters hold any
    // double in that form.
    char buf[32];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

}  // namespace

std::optional<WhenAndValue> when_and_value(std::string_view text, const formulas::FieldRule& rule) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view when = text.substr(0, colon);
    const auto value = parse_number(text.substr(colon + 1), rule);
    if (!value) return std::nullopt;
    WhenAndValue w{.when = {}, .value = *value};
    if (const auto number = parse_number(when, kWhenNumberRule)) {
        w.when.number = static_cast<long>(*number);
        return w;
    }
    const auto date = parse_date(when);
    // An empty date is refused because payment_number takes one to mean that a number was given,
    // and would then return 0.
    if (!date || date->empty()) return std::nullopt;
    w.when.date = *date;
    return w;
}

std::string when_accepts() {
    return std::string("WHEN a payment number from 1 to 9999 or ") + kDateAccepts;
}

long payment_number(const PaymentWhen& when, const std::string& option, const std::string& text,
                    const formulas::Loan& loan) {
    if (when.date.empty()) {
        // A part period has no payment number: a term of 36.5 takes 1 to 36, and one below 1 takes
        // none.
        const long rows = loan.term >= 1 ? static_cast<long>(std::floor(loan.term)) : 0;
        if (when.number > rows)
            throw UsageError(option + ": '" + text + "' is outside the schedule of --term " +
                             whole(loan.term) + " (payments 1 to " + std::to_string(rows) + ")");
        return when.number;
    }
    if (loan.first.empty())
        throw UsageError(option + ": '" + text +
                         "' names a date, and the schedule has no dates (give --first)");
    const long number = formulas::payment_on_or_after(loan, when.date);
    if (number == 0)
        throw UsageError(option + ": '" + text + "': no payment of the schedule of --first " +
                         loan.first.to_string() + " and --term " + whole(loan.term) +
                         " falls on or after " + when.date.to_string());
    return number;
}

std::vector<std::string> when_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise be lost; runs of blanks make no
    // empty words.
    for (const char c : text + ' ') {
        if (c != ' ' && c != '\t') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

}  // namespace cli
