/*
 * Gathers a result's loan terms and writes the formula text that depends on them. terms_of yields
 * the Terms the other functions branch on; an empty one means the plain level payment. period_rate
 * supplies the rate inside level_payment, and names in braces stay in the text as placeholders for
 * cells.
 */
#include "cli/sheet_terms.h"

#include "cli/spreadsheet.h"

namespace cli {

namespace {

// The type and fv of a PMT of the loan after its amount (none: "").
std::string annuity_args(const Terms& terms) {
    if (!annuity(terms)) return "";
    return terms.in_arrears ? ",{residual},0" : ",{residual},IF({in_advance}<>0,1,0)";
}

}  // namespace

bool compounded(const formulas::Loan& loan) {
    using formulas::RateCompounding;
    return loan.compounding != RateCompounding::period &&
           loan.compounding != RateCompounding::daily;
}

bool annuity(const Terms& terms) {
    return terms.annuity;
}

std::string period_rate(const std::string& rate, const Terms& terms, const std::string& per_year) {
    // At 6% compounded twice a year and paid monthly this is 1.03^(2/12)-1, about 0.494% a month
    // against 0.5% plain. The plain form below has no brackets, so a caller dividing by it must
    // add them, as figure_formulas does.
    if (terms && compounded(*terms))
        return "((1+" + rate + "/{compounding})^({compounding}/" + per_year + ")-1)";
    return rate + "/" + per_year;
}

bool odd_first_period(const Terms& terms) {
    return terms && !terms->funded.empty() &&
           terms->compounding != formulas::RateCompounding::daily;
}

std::string level_payment(const std::string& rate, const std::string& term,
                          const std::string& amount, const Terms& terms) {
    // For 26 payments a year, 780 payments become 360 months and INT(26/13) halves the monthly
    // payment; for 52, INT gives 4. This case comes first, so the terms tested below do not alter
    // it.
    if (terms && terms->accelerated)
        return "PMT(" + period_rate(rate, terms, "12") + "," + term + "*12/{per_year},-" + amount +
               ")/INT({per_year}/13)";
    // After payments of the interest alone, over the payments left.
    const std::string over =
        terms && terms->interest_only > 0 ? "(" + term + "-{interest_only})" : term;
    const std::string i = period_rate(rate, terms, "{per_year}");
    // 12000 over 12 payments at 1% a period gives 12000*(1/12+0.01) = 1120.
    if (!annuity(terms) && terms && terms->method == formulas::Method::equal_principal)
        return amount + "*(1/" + over + "+" + i + ")";
    if (!odd_first_period(terms))
        return "PMT(" + i + "," + over + ",-" + amount + annuity_args(terms) + ")";
    // With one whole period and no odd days, this factor and the power of (1+i) below are both 1,
    // which leaves the ordinary PMT.
    const std::string first = "(1+{first_fraction}*" + i + ")";
    const std::string owed = annuity(terms) ? "-{residual}/(" + first + "*(1+" + i +
                                                  ")^({first_whole}+" + over + "-1))"
                                            : "";
    return "PMT(" + i + "," + over + ",-(" + amount + owed + "))*" + first + "*(1+" + i +
           ")^({first_whole}-1)";
}

// Throws std::logic_error when the amount, rate or term is missing.
formulas::Loan plain_loan(const Result& r) {
    formulas::Loan loan{.amount = number_item(r, "amount"),
                        .rate = number_item(r, "rate") / 100,
                        .term = number_item(r, "term"),
                        .per_year = r.per_year};
    for (const Item& item : r.inputs)
        if (const auto* first = std::get_if<values::Date>(&item.value); first && item.key == "first")
            loan.first = *first;
    return loan;
}

Terms terms_of(const Result& r) {
    Terms terms;
    if (r.terms) terms.emplace(*r.terms);
    for (const Item& item : r.inputs) {
        if (item.key != "in_advance" && item.key != "residual") continue;
        // Either item alone calls for a loan to hold it. Emplacing replaces only the optional's
        // value, not the annuity flag beside it.
        if (!terms) terms.emplace(plain_loan(r));
        terms.annuity = true;
        if (item.key == "in_advance") terms->in_advance = item.value == values::Value("yes");
        if (const auto* v = std::get_if<double>(&item.value); v && item.key == "residual")
            terms->residual = *v;
    }
    return terms;
}

}  // namespace cli
