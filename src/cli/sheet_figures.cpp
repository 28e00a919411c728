#include "cli/sheet_figures.h"

#include "formulas/payback_search.h"

namespace cli {

namespace {

// A drop-in plan's figures and those of the loan with the extra payments that
// the rows give alike in either arithmetic.
Formulas with_drop_ins(Formulas figures) {
    figures.insert({{"periods_with", "{rows}"},
                    {"periods_saved", "{periods_without}-{periods_with}"},
                    {"interest_saved", "{interest_without}-{interest_with}"},
                    {"prepayments", "{count_extra}"},
                    {"prepaid", "{total_extra}"}});
    return figures;
}

// The shortest whole term whose level payment does not exceed the desired
// one, and the search's limit when none below it does.
// At other than 12 payments a year the limit is 55 years of them. With an
// odd first period the level payment is PMT x (1 + f i)(1 + i)^(t - 1) of
// the amount, and of a residual owed what it is worth over that first
// period: the term of the desired payment and the residual each over that
// factor.
std::string payback_term(const Terms& terms) {
    const std::string limit = terms && terms->per_year != 12
                                  ? std::to_string(formulas::payback_limit(1)) + "*{per_year}"
                                  : std::to_string(formulas::kPaybackLimit);
    const std::string i = period_rate("{rate}", terms, "{per_year}");
    const std::string over =
        odd_first_period(terms)
            ? "/((1+{first_fraction}*" + i + ")*(1+" + i + ")^({first_whole}-1))"
            : "";
    const std::string timing =
        !annuity(terms)            ? ""
        : odd_first_period(terms) ? ",-{residual}" + over
                                   : ",-{residual},IF({in_advance}<>0,1,0)";
    return "IFERROR(MIN(" + limit + ",ROUNDUP(NPER(" + i + ",-{payment}" + over + ",{amount}" +
           timing + "),0))," + limit + ")";
}

// The balance after {paid} payments as the rows give it: the amount before
// the first, nothing after the last.
std::string rows_balance(const std::string& amount) {
    return "IF({paid}<1," + amount + ",IF({paid}>{rows},0,INDEX({end_range},{paid})))";
}

std::string cents_payment(const std::string& term, const Terms& terms) {
    return "ROUND(" +
           level_payment("ROUND({start_rate}*100000000,0)/100000000",
                         terms ? "INT(" + term + ")" : term, "ROUND({amount},2)", terms) +
           ",2)";
}

}  // namespace

Formulas figure_formulas(const std::string& command, const Terms& terms) {
    const std::string payment = level_payment("{start_rate}", "{term}", "{amount}", terms);
    const std::string i = period_rate("{rate}", terms, "{per_year}");
    const bool to_payoff = terms && terms->runs_to_payoff();
    // A residual is paid with the rest.
    const std::string residual = annuity(terms) ? "+{residual}" : "";
    if (command == "payment") {
        if (to_payoff)
            return {{"payment", payment},
                    {"interest_paid", "{last_accrued}"},
                    {"total_paid", "{amount}+{interest_paid}"}};
        return {{"payment", payment},
                {"interest_paid", "{term}*{payment}" + residual + "-{amount}"},
                {"total_paid", "{term}*{payment}" + residual}};
    }
    if (command == "balance")
        return {{"payment", payment},
                {"balance", to_payoff ? rows_balance("{amount}")
                                      : "{amount}*(1+" + i + ")^{paid}-{payment}*((1+" + i +
                                            ")^{paid}-1)/(" + i + ")"}};
    if (command == "payback")
        return {{"term", payback_term(terms)},
                {"level_payment", payment},
                {"total_paid", "{payment}*{term}" + residual},
                {"interest_paid", "{term}*{payment}" + residual + "-{amount}"}};
    // A plan that runs until it is paid stands beside the rows of the loan
    // without its drop-ins.
    if (command == "dropin" && to_payoff)
        return with_drop_ins({{"payment", payment},
                              {"interest_without", "{total_interest_without}"},
                              {"total_paid_without", "{amount}+{interest_without}"},
                              {"periods_without", "{rows_without}"},
                              {"interest_with", "{last_accrued}"},
                              {"total_paid_with", "{amount}+{interest_with}"}});
    if (command == "dropin")
        return with_drop_ins({{"payment", payment},
                              {"total_paid_without", "{payment}*{term}"},
                              {"interest_without", "{total_paid_without}-{amount}"},
                              {"periods_without", "{term}"},
                              {"interest_with", "{last_accrued}"},
                              {"total_paid_with", "{amount}+{interest_with}"}});
    return {};
}

Formulas cents_formulas(const std::string& command, const Terms& terms) {
    // Equal principal pays what its first row after any interest alone paid.
    const std::string payment =
        terms && terms->method == formulas::Method::equal_principal
            ? "INDEX({paid_range}," + std::string(terms->interest_only > 0 ? "{interest_only}+" : "") +
                  "1)"
            : cents_payment("{term}", terms);
    if (command == "payment")
        return {{"payment", payment},
                {"interest_paid", "{last_accrued}"},
                {"total_paid", "ROUND({amount},2)+{interest_paid}"},
                {"final_payment", "{last_paid}"}};
    if (command == "balance")
        return {{"payment", payment},
                {"balance", rows_balance("ROUND({amount},2)")},
                {"final_payment", "{last_paid}"}};
    if (command == "payback")
        return {{"term", "{rows}"},
                {"schedule_term", payback_term(terms)},
                {"level_payment", cents_payment("{schedule_term}", terms)},
                {"interest_paid", "{last_accrued}"},
                {"total_paid", "ROUND({amount},2)+{interest_paid}"},
                {"final_payment", "{last_paid}"}};
    if (command == "dropin")
        return with_drop_ins({{"payment", payment},
                              {"interest_without", "{total_interest_without}"},
                              {"total_paid_without", "ROUND({amount},2)+{interest_without}"},
                              {"periods_without", "{rows_without}"},
                              {"interest_with", "{last_accrued}"},
                              {"total_paid_with", "ROUND({amount},2)+{interest_with}"},
                              {"final_payment", "{last_paid}"}});
    return {};
}

}  // namespace cli
