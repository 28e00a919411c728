#include "formulas/schedule_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "formulas/annuity.h"
#include "formulas/exact_payment.h"
#include "formulas/formulas.h"
#include "formulas/level_balance.h"
#include "formulas/payment_date.h"
#include "values/divide.h"
#include "values/paid_off.h"

namespace formulas {

namespace {

constexpr long kNever = std::numeric_limits<long>::max();

// Products of a balance in cents and a rate, which can pass 64 bits.
__extension__ typedef __int128 Wide;
// A compounded periodic rate in cents arithmetic: in units of 1e-18.
constexpr Wide kRateUnits = Wide{1000000000} * 1000000000;

// The compounding periods a year of a compounded rate.
double compounding_periods(RateCompounding c) {
    switch (c) {
        case RateCompounding::monthly:
            return 12;
        case RateCompounding::semiannual:
            return 2;
        case RateCompounding::annual:
            return 1;
        default:
            return 0;
    }
}

// The rows a term gives: its whole part, none below 1 or for a term that is
// not a number.
std::size_t rows_of(double term) {
    if (!(term >= 1.0)) return 0;
    if (term > kMaxScheduleTerm)
        throw std::domain_error("a schedule of " + std::to_string(term) + " periods is too long");
    return static_cast<std::size_t>(std::floor(term));
}

// The rows a loan whose payment is kept through its rate changes may run
// to: 75 years of its payments.
std::size_t kept_payment_rows(const Loan& loan) {
    return static_cast<std::size_t>(std::min(75.0 * loan.per_year, kMaxScheduleTerm));
}

bool keeps_payment(const Loan& loan) {
    return loan.keep_payment && !loan.rate_changes.empty();
}

// A loan whose rows stop at the first whose payment does not cover its
// interest: a kept payment, and interest by the day, whose longer periods
// can cost more than the level payment (the balance would grow without end).
bool stops_uncovered(const Loan& loan) {
    return keeps_payment(loan) || loan.compounding == RateCompounding::daily;
}

}  // namespace

Loan loan_after_rate_change(const Loan& loan, const RateChange& change, long next) {
    Loan at = loan;
    at.rate = change.rate;
    at.rate_changes.clear();
    at.extras.clear();
    at.payment.reset();
    at.interest_only = 0;
    at.balloon = 0;
    // After the first row, the payments left are each a period after the
    // one before (a residual still owed with the last).
    if (next > 1) {
        at.funded = {};
        at.in_advance = false;
    }
    const auto term_rows = static_cast<long>(rows_of(loan.term));
    at.term = static_cast<double>(term_rows -
                                  (next <= loan.interest_only ? loan.interest_only : next - 1));
    return at;
}

values::Date periods_before(const values::Date& first, int per_year, long k) {
    namespace ch = std::chrono;
    if (first.empty()) return first;
    if (per_year == 26 || per_year == 52) return first.plus_days(-(per_year == 26 ? 14 : 7) * k);
    unsigned day = first.day();
    long months = k * (12 / per_year);
    if (per_year == 24) {
        // Half months back from day d: the month before's d + 15, then its d.
        months = (k + 1) / 2;
        if (k % 2) day += 15;
    }
    const ch::year_month back =
        ch::year_month{ch::year{first.year()}, ch::month{first.month()}} - ch::months{months};
    const unsigned last = unsigned((back / ch::last).day());
    return *values::Date::from_ymd(int(back.year()), unsigned(back.month()),
                                   day < last ? day : last);
}

FirstPeriod first_period(const values::Date& funded, const values::Date& first, int per_year) {
    if (funded.empty() || first.empty()) return {};
    const long from = funded.days();
    long whole = 0;
    while (periods_before(first, per_year, whole + 1).days() >= from) ++whole;
    const double odd = static_cast<double>(periods_before(first, per_year, whole).days() - from);
    const double unit = per_year == 24   ? 15
                        : per_year == 26 ? 14
                        : per_year == 52 ? 7
                                         : 30.0 * (12 / per_year);
    return {.whole = whole, .fraction = odd / unit};
}

FirstPeriod first_period(const Loan& loan) {
    if (loan.compounding == RateCompounding::daily) return {};
    return first_period(loan.funded, loan.first, loan.per_year);
}

namespace {

// The first row's interest on 1 of balance: (1 + f i)(1 + i)^t - 1.
long double first_factor(const FirstPeriod& p, long double i) {
    return (1 + p.fraction * i) * std::pow(1 + i, static_cast<long double>(p.whole)) - 1;
}

// The rows of a loan: those of its term (or of 75 years of payments for a
// kept payment), or up to its balloon payment.
std::size_t rows_with_balloon(const Loan& loan) {
    const std::size_t term_rows = rows_of(loan.term);
    const std::size_t rows =
        keeps_payment(loan) && term_rows > 0 ? std::max(term_rows, kept_payment_rows(loan))
                                             : term_rows;
    return loan.balloon > 0 && static_cast<std::size_t>(loan.balloon) < rows
               ? static_cast<std::size_t>(loan.balloon)
               : rows;
}

// The extra payments of a loan in the order of the rows that take them.
template <class Money>
class ExtraRuns {
  public:
    template <class ToMoney>
    ExtraRuns(const std::vector<ExtraPayments>& extras, ToMoney to_money) {
        runs_.reserve(extras.size());
        for (const ExtraPayments& e : extras)
            if (e.from > 0 && e.count > 0 && e.every > 0)
                runs_.push_back({to_money(e.amount), e.from, e.every, e.count});
        find_next();
    }

    // The next payment number that takes an extra payment (kNever: none).
    long next() const { return next_; }

    // The extra payments of row `i`, which is next(), counted as taken.
    Money take(long i, long& taken) {
        Money sum{};
        for (Run& r : runs_) {
            if (r.at != i) continue;
            sum += r.amount;
            ++taken;
            r.at = --r.left > 0 ? r.at + r.every : kNever;
        }
        find_next();
        return sum;
    }

  private:
    struct Run {
        Money amount;
        long at;  // the next row it is taken with
        long every;
        long left;
    };
    void find_next() {
        next_ = kNever;
        for (const Run& r : runs_) next_ = std::min(next_, r.at);
    }
    std::vector<Run> runs_;
    long next_ = kNever;
};

// One row as the engine works it out, before a book keeps it.
template <class Money>
struct Row {
    long number;
    std::int32_t day;
    Money balance, principal, interest, accrued, end, paid, extra;
};

// What a row pays: the level payment, the interest alone, or an equal part
// of the principal and the interest.
enum class Step { level, interest_only, equal_principal };

// The running figures of a schedule between its rows.
template <class Money>
struct Running {
    PaymentDates dates;
    Money balance;
    Money accrued{};
    long next = 1;  // the number of the next row
};

// Row `i` on the running balance and interest, with the extra payment
// `extra`, kept in `book`; false when it ends the loan. The steps the
// roundings share: the book gives the arithmetic of its rounding and keeps
// the rows.
template <Step S, class Book, class Money>
__attribute__((always_inline)) inline bool next_row(Book& book, PaymentDates& dates, Money& balance,
                                                    Money& accrued, long i, long last,
                                                    Money extra) {
    const Money payment = book.payment;
    const std::int32_t day = dates.next();
    Row<Money> r{.number = i,
                 .day = day,
                 .balance = balance,
                 .principal = {},
                 .interest = book.interest(balance, day),
                 .accrued = {},
                 .end = {},
                 .paid = payment,
                 .extra = {}};
    accrued += r.interest;
    r.accrued = accrued;
    // Equal principal: `payment` is the principal of a row.
    constexpr bool equal = S == Step::equal_principal;
    bool pays_off = false;
    if constexpr (S == Step::interest_only) {
        r.principal = {};
        r.paid = r.interest;
        r.end = r.balance;
    } else if (Book::kPaysOff &&
               ((equal ? r.balance <= payment : r.balance + r.interest <= payment) || i == last)) {
        r.principal = r.balance;
        r.paid = r.balance + r.interest;
        book.paid_off = pays_off = true;
    } else {
        r.principal = equal ? payment : payment - r.interest;
        if (equal) r.paid = payment + r.interest;
        // A kept payment that no longer pays any principal ends the rows
        // there, before the balance grows (by the day, so does any payment
        // but that of a long first period from the funding date, which the
        // rows after it pay back).
        if (!equal && book.keeps_payment && !(r.principal > Money{}) && i != book.may_grow) {
            book.uncovered = i;
            return false;
        }
        // In cents, a level payment whose cent falls short of a row's
        // interest at a rate so high that the shortfall grows with the
        // balance (by a long first period's rounding) ends the rows too,
        // before they outgrow what the cents hold.
        if constexpr (Book::kStopsGrowing)
            if (!equal && r.principal < Money{} && i != book.may_grow) {
                book.uncovered = i;
                return false;
            }
        if constexpr (Book::kStable) {
            // The end balance of the level payments left, its principal
            // what it takes off (level_balance.h).
            r.end = book.stable->after(static_cast<double>(i));
            r.principal = r.balance - r.end;
        } else {
            r.end = r.balance - r.principal;
        }
    }
    // An extra payment comes off what the row leaves, an interest-only row's
    // too; the row that pays the loan off takes none.
    if (!pays_off && extra != Money{}) {
        r.extra = Book::kPaysOff ? std::min(extra, r.end) : extra;
        r.end -= r.extra;
        book.extras += r.extra;
        book.took(i, r.extra);
    }
    book.keep(r);
    balance = r.end;
    return !values::paid_off(r.end);
}

// The rows of `s` up to row `upto`, none of which has an event (an extra
// payment), worked out on copies of the book and the figures in a function of
// its own that calls nothing, so that the running figures stay in registers
// (inlined beside the events' calls, the balance went through memory on
// every row, at twice the time); false when the loan ended.
template <Step S, class Book, class Money>
__attribute__((noinline)) bool quiet_span(Book& book, Running<Money>& s, long upto, long last) {
    Book b = book;
    PaymentDates dates = s.dates;
    Money balance = s.balance, accrued = s.accrued;
    long i = s.next;
    bool going = true;
    while (going && i <= upto) going = next_row<S>(b, dates, balance, accrued, i++, last, Money{});
    book = b;
    s = {.dates = dates, .balance = balance, .accrued = accrued, .next = i};
    return going;
}

// The same in a function for each step, which knows it.
template <class Book, class Money>
bool quiet_rows(Book& book, Running<Money>& s, long upto, long last) {
    switch (book.step) {
        case Step::interest_only:
            return quiet_span<Step::interest_only>(book, s, upto, last);
        case Step::equal_principal:
            return quiet_span<Step::equal_principal>(book, s, upto, last);
        default:
            return quiet_span<Step::level>(book, s, upto, last);
    }
}

// A book whose row carries no interest: the first payment of a loan paid in
// advance, made on the funding date.
template <class Book>
struct InAdvance : Book {
    typename Book::Money interest(typename Book::Money, std::int32_t) const { return {}; }
};

// The rate of `loan` changed to `change` before its row `s.next`: the
// interest from there on at the new rate and, unless the payment is kept,
// the payment the level one of the balance left over the payments left.
template <class Book, class Money>
void change_rate(const Loan& loan, const RateChange& change, const Running<Money>& s, Book& book) {
    const Loan at = loan_after_rate_change(loan, change, s.next);
    book.at_rate(at);
    if (loan.keep_payment || loan.method == Method::equal_principal) return;
    // Within the interest alone, what pays after it changes.
    const Money pmt = book.level(at, s.balance);
    (s.next <= loan.interest_only ? book.after_interest_only : book.payment) = pmt;
}

template <class Book>
void run(const Loan& loan, std::size_t rows, Book& book) {
    using Money = typename Book::Money;
    ExtraRuns<Money> extras(loan.extras, [&book](double v) { return book.money(v); });
    Running<Money> s{.dates = PaymentDates(loan.first, loan.per_year), .balance = book.amount};
    long taken = 0;
    const long last = static_cast<long>(rows);
    // The row the interest-only payments end before, and what pays from it.
    const Step method =
        loan.method == Method::equal_principal ? Step::equal_principal : Step::level;
    long switch_at = loan.interest_only > 0 ? loan.interest_only + 1 : kNever;
    book.step = switch_at != kNever ? Step::interest_only : method;
    // The next rate change, and the row it comes before.
    std::size_t change = 0;
    const auto change_row = [&] {
        return change < loan.rate_changes.size() ? loan.rate_changes[change].at : kNever;
    };
    book.keeps_payment = stops_uncovered(loan);
    if (!keeps_payment(loan) && !loan.funded.empty()) book.may_grow = 1;
    // A change at the first payment comes before it, paid in advance or not.
    if (s.next == change_row()) change_rate(loan, loan.rate_changes[change++], s, book);
    if (loan.in_advance && last >= 1) {
        InAdvance<Book> first{book};
        const Money extra = extras.next() == 1 ? extras.take(1, taken) : Money{};
        const bool going = next_row<Step::level>(first, s.dates, s.balance, s.accrued, s.next++, last, extra);
        static_cast<Book&>(book) = static_cast<const Book&>(first);
        if (!going) {
            book.taken = taken;
            return;
        }
    }
    // An odd first period makes the first row an event of its own.
    const FirstPeriod first = first_period(loan);
    long odd_at = first.regular() || s.next > 1 ? kNever : 1;
    while (s.next <= last) {
        if (s.next == switch_at) {
            book.step = method;
            book.payment = book.after_interest_only;
            switch_at = kNever;
        }
        if (s.next == change_row()) change_rate(loan, loan.rate_changes[change++], s, book);
        const long event = std::min({extras.next(), switch_at, change_row(), odd_at});
        if (!quiet_rows(book, s, std::min(last, event - 1), last) || s.next > last) break;
        if (s.next == switch_at || s.next == change_row()) continue;
        const long before = taken;
        const Money extra = extras.take(s.next, taken);
        book.paid_off = false;
        const bool odd = s.next == odd_at;
        if (odd) book.begin_odd(first, loan);
        const auto row = [&]<Step S>() {
            return next_row<S>(book, s.dates, s.balance, s.accrued, s.next++, last, extra);
        };
        const bool going = book.step == Step::level ? row.template operator()<Step::level>()
                           : book.step == Step::equal_principal
                               ? row.template operator()<Step::equal_principal>()
                               : row.template operator()<Step::interest_only>();
        if (odd) {
            book.end_odd();
            odd_at = kNever;
        }
        // A row that paid the loan off took no extra payment.
        if (book.paid_off) taken = before;
        if (!going) break;
    }
    book.taken = taken;
}

// Unrounded: the rows written straight into a schedule's storage; with
// `PaysOff` the row that can pay the loan off does; with `Stable` each row's
// end balance is that of the level payments left, worked out on its own.
template <bool PaysOff, bool Stable = false>
struct PlainBook {
    using Money = double;
    static constexpr bool kPaysOff = PaysOff;
    static constexpr bool kStable = Stable;
    static constexpr bool kStopsGrowing = false;
    double amount, payment, period_rate;
    values::ScheduleRow* out;
    const LevelBalance* stable = nullptr;  // with `Stable`
    Step step = Step::level;
    double after_interest_only = 0;
    bool paid_off = false;  // the last row paid the loan off
    // By the day: the annual rate, the payments a year and the day interest
    // is counted from.
    bool daily = false;
    double annual_rate = 0;
    int per_year = 12;
    std::int32_t since = 0;
    std::size_t filled = 0;
    double extras = 0;
    long taken = 0;

    std::vector<double>* by_row = nullptr;  // each row's extra, by payment number
    bool keeps_payment = false;  // through rate changes
    long uncovered = 0;          // the row whose interest the kept payment did not cover
    long may_grow = 0;           // a row whose interest may exceed the payment

    static double money(double v) { return v; }
    void at_rate(const Loan& loan) {
        period_rate = periodic_rate(loan);
        annual_rate = loan.rate;
    }
    static double level(Loan at, double balance) {
        at.amount = balance;
        return level_payment(at);
    }
    void took(long i, double extra) {
        const auto k = static_cast<std::size_t>(i);
        if (by_row->size() < k) by_row->resize(k);
        (*by_row)[k - 1] = extra;
    }
    // The first row of an odd first period at its own rate.
    double regular_rate = 0;
    void begin_odd(const FirstPeriod& p, const Loan& loan) {
        regular_rate = period_rate;
        period_rate = static_cast<double>(first_factor(p, periodic_rate(loan)));
    }
    void end_odd() { period_rate = regular_rate; }
    double interest(double balance, std::int32_t day) {
        if (!daily) return period_rate * balance;
        const double days = day == values::kNoDay ? 365.0 / per_year : day - since;
        since = day;
        return balance * annual_rate * days / 365.0;
    }
    void keep(const Row<double>& r) {
        out[filled++] = {.balance = r.balance,
                         .principal = r.principal,
                         .interest = r.interest,
                         .accrued = r.accrued,
                         .end = r.end,
                         .day = r.day,
                         .number = static_cast<std::int32_t>(r.number)};
    }
};

// In whole cents.
struct CentsBook {
    using Money = Cents;
    static constexpr bool kPaysOff = true;
    static constexpr bool kStable = false;
    static constexpr bool kStopsGrowing = true;
    Cents amount, payment;
    std::int64_t rate;  // annual, in millionths of a percent (kRateScale a whole)
    int per_year;
    std::vector<CentsRow>* out;
    RateCompounding compounding = RateCompounding::period;
    Wide compounded = 0;     // the periodic rate in units of 1e-18
    Step step = Step::level;
    Cents after_interest_only = 0;
    bool paid_off = false;   // the last row paid the loan off
    std::int32_t since = 0;  // by the day: the day interest is counted from
    Cents extras = 0;
    long taken = 0;
    bool keeps_payment = false;
    long uncovered = 0;
    long may_grow = 0;

    static Cents money(double v) { return to_cents(v); }
    void at_rate(const Loan& loan);
    static Cents level(Loan at, Cents balance) {
        at.amount = in_units(balance);
        return payment_in_cents(at);
    }
    static void took(long, Cents) {}  // the row keeps it
    // The first row of an odd first period at its own rate, in units of
    // 1e-18, from the periodic rate of the rate kept.
    RateCompounding regular = RateCompounding::period;
    Wide regular_units = 0;
    void begin_odd(const FirstPeriod& p, const Loan&) {
        const long double i =
            compounding == RateCompounding::period
                ? static_cast<long double>(rate) / (static_cast<long double>(kRateScale) * per_year)
                : static_cast<long double>(compounded) / static_cast<long double>(kRateUnits);
        regular = compounding;
        regular_units = compounded;
        compounding = RateCompounding::annual;  // the compounded rule: `compounded` a period
        compounded = static_cast<Wide>(std::llround(first_factor(p, i) * 1e18L));
    }
    void end_odd() {
        compounding = regular;
        compounded = regular_units;
    }
    // num / den, half up, in 128 bits.
    static Cents half_up(Wide num, Wide den) {
        return static_cast<Cents>((2 * num + den) / (2 * den));
    }
    Cents interest(Cents balance, std::int32_t day) {
        switch (compounding) {
            case RateCompounding::period:
                // A rate of whole hundredths of a percent, monthly, in 64 bits.
                if (per_year == 12 && rate % kPerBasisPoint == 0)
                    return period_interest(balance, rate / kPerBasisPoint);
                return half_up(static_cast<Wide>(balance) * rate,
                               kRateScale * static_cast<Wide>(per_year));
            case RateCompounding::daily: {
                // balance x rate x days / 365; without dates, a year's
                // share of days.
                if (day == values::kNoDay)
                    return half_up(static_cast<Wide>(balance) * rate * 365,
                                   Wide{kRateScale} * 365 * per_year);
                const Wide days = day - since;
                since = day;
                return half_up(static_cast<Wide>(balance) * rate * days, Wide{kRateScale} * 365);
            }
            default:
                return half_up(static_cast<Wide>(balance) * compounded, kRateUnits);
        }
    }
    void keep(const Row<Cents>& r) {
        out->push_back({.number = static_cast<int>(r.number),
                        .day = r.day,
                        .balance = r.balance,
                        .principal = r.principal,
                        .interest = r.interest,
                        .accrued = r.accrued,
                        .end = r.end,
                        .paid = r.paid,
                        .drop_in = r.extra});
    }
};

// The day interest by the day is counted from: the funding date, or one
// period before the first payment.
std::int32_t funded_day(const Loan& loan) {
    const values::Date from =
        loan.funded.empty() ? period_before(loan.first, loan.per_year) : loan.funded;
    return from.empty() ? 0 : static_cast<std::int32_t>(from.days());
}

// The annual rate of a cents schedule: millionths of a percent.
std::int64_t rate_in_units(double rate) {
    if (!std::isfinite(rate)) return 0;
    return std::llround(rate * static_cast<double>(kRateScale));
}

// The compounded periodic rate of a cents schedule, from its rate in
// millionths of a percent, in units of 1e-18 (0 for a rate not compounded).
Wide compounded_units(const Loan& loan) {
    const double c = compounding_periods(loan.compounding);
    if (c == 0) return 0;
    const long double r =
        static_cast<long double>(rate_in_units(loan.rate)) / static_cast<long double>(kRateScale);
    return static_cast<Wide>(
        std::llround(std::expm1l(c / loan.per_year * std::log1pl(r / c)) * 1e18L));
}

void CentsBook::at_rate(const Loan& loan) {
    rate = rate_in_units(loan.rate);
    compounded = compounded_units(loan);
}

}  // namespace

double periodic_rate(const Loan& loan) {
    const double c = compounding_periods(loan.compounding);
    if (c == 0) return values::safe_div(loan.rate, loan.per_year == 12 ? 12.0 : loan.per_year);
    return std::expm1(c / loan.per_year * std::log1p(loan.rate / c));
}

double level_payment(const Loan& loan) {
    // Paid in advance, the first payment is on the funding date: no odd
    // first period.
    const FirstPeriod odd = loan.in_advance ? FirstPeriod{} : first_period(loan);
    if ((loan.in_advance || loan.residual != 0) && !loan.accelerated &&
        loan.compounding != RateCompounding::daily && odd.regular())
        return annuity_payment(loan.amount, periodic_rate(loan), loan.term,
                               {.in_advance = loan.in_advance, .residual = loan.residual});
    if (loan.accelerated && (loan.per_year == 26 || loan.per_year == 52)) {
        // The monthly payment over the same years, shared out.
        Loan monthly = loan;
        monthly.per_year = 12;
        monthly.accelerated = false;
        monthly.term = loan.term * 12 / loan.per_year;
        return level_payment(monthly) / (loan.per_year / 13);
    }
    if (loan.interest_only > 0) {
        // What pays after the interest alone: over the payments left.
        Loan after = loan;
        after.term -= static_cast<double>(loan.interest_only);
        after.interest_only = 0;
        return level_payment(after);
    }
    if (loan.method == Method::equal_principal)
        return loan.amount * (values::safe_div(1.0, loan.term) + periodic_rate(loan));
    if (!odd.regular()) {
        // A / the sum of 1 / ((1 + f i)(1 + i)^(t+k)), k = 0 .. n-1, summed
        // as v^t (1 - v^n) / (1 - v) / (1 + f i) with v = 1 / (1 + i); a
        // residual owed with the last payment is worth R / ((1 + f i)(1 + i)^(t+n-1))
        // of the amount.
        const double i = periodic_rate(loan);
        if (i == 0) return values::safe_div(loan.amount - loan.residual, loan.term);
        const double v = 1 / (1 + i);
        const double first = 1 + odd.fraction * i;
        const double sum = std::pow(v, static_cast<double>(odd.whole)) *
                           -std::expm1(loan.term * std::log(v)) / (1 - v) / first;
        if (loan.residual == 0) return loan.amount / sum;
        const double owed =
            loan.residual * std::pow(v, static_cast<double>(odd.whole) + loan.term - 1) / first;
        return (loan.amount - owed) / sum;
    }
    if (compounding_periods(loan.compounding) != 0) {
        const double i = periodic_rate(loan);
        if (i == 0) return values::safe_div(loan.amount, loan.term);
        return loan.amount * values::safe_div(i, 1.0 - std::pow(1.0 + i, -loan.term));
    }
    // At 0 % the limit of the formula: the amount over the term.
    if (loan.rate == 0) return values::safe_div(loan.amount, loan.term);
    if (loan.per_year == 12) return PMTAMT(loan.amount, loan.rate, loan.term);
    return PMTAMT(loan.amount, loan.rate, loan.term, loan.per_year);
}

std::optional<LevelBalance> level_balance_of(const Loan& loan) {
    if (loan.payment && *loan.payment != level_payment(loan)) return std::nullopt;
    // An odd first period's rows pay off too (but for a residual): after its
    // first row, those of its level payment.
    if (!first_period(loan).regular()) {
        Loan regular = loan;
        regular.funded = {};
        if (regular.runs_to_payoff() || loan.in_advance) return std::nullopt;
        return LevelBalance::of_payment(loan.amount, level_payment(loan), periodic_rate(loan),
                                        loan.term, loan.residual);
    }
    if (loan.runs_to_payoff()) return std::nullopt;
    return LevelBalance::of(loan.amount, periodic_rate(loan), loan.term, loan.residual,
                            loan.in_advance);
}

Cents payment_in_cents(const Loan& loan) {
    if (loan.payment) return to_cents(*loan.payment);
    const Cents amount = to_cents(loan.amount);
    const std::int64_t rate = rate_in_units(loan.rate);
    const auto term = static_cast<long>(std::floor(loan.term));
    if (!loan.accelerated && compounding_periods(loan.compounding) == 0 &&
        loan.method == Method::level && loan.interest_only == 0 && first_period(loan).regular() &&
        term >= 1 && amount > 0 && !loan.in_advance && loan.residual == 0) {
        // At 0 % the amount over the term; else the exact payment of the
        // cents at the rate the rows are worked in, half up.
        if (rate == 0) return (2 * amount + term) / (2 * term);
        if (rate > 0) return exact_level_payment(amount, rate, kRateScale * loan.per_year, term);
    }
    // The same payment of the cents and the rate the rows are worked in.
    Loan exact = loan;
    exact.amount = in_units(amount);
    exact.rate = static_cast<double>(rate) / static_cast<double>(kRateScale);
    exact.term = std::floor(loan.term);
    return to_cents(level_payment(exact));
}

namespace {

// Whether the rows of `s`, a schedule of level payments built by taking
// the payment less the interest row by row, lost a cent's worth of its
// balance: that difference's rounding errors grow with the balance, by
// (1 + i) a row, so the last row has the largest. Beyond a hundredth of a cent
// the rows may show a wrong cent (at 95.72 % over 534 months the balance never
// moves from the amount at all); below it they are kept as they are, digit for
// digit.
bool loses_cents(const values::Schedule& s, const LevelBalance& stable) {
    constexpr double kTolerance = 1e-4;
    const values::ScheduleRow& last = s.row(s.filled() - 1);
    return !(std::fabs(last.end - stable.after(last.number)) <= kTolerance &&
             std::fabs(last.balance - stable.after(last.number - 1)) <= kTolerance);
}

// What the payment came to in a schedule of `rows` rows that ended with the
// book `book`, whose last row is `last`.
template <class Book, class Row>
PaymentCoverage coverage_of(const Loan& loan, std::size_t rows, const Book& book,
                            std::size_t filled, const Row* last) {
    PaymentCoverage c{.uncovered = book.uncovered};
    // The row at the end of 75 years paid more than the payment: the loan
    // was not paid off by it.
    if (c.uncovered == 0 && keeps_payment(loan) && last != nullptr && filled == rows &&
        rows == kept_payment_rows(loan))
        c.unpaid = last->balance + last->interest > book.payment;
    return c;
}

}  // namespace

ExtraTally plain_schedule_into(values::Schedule& into, const Loan& loan) {
    const std::size_t rows = rows_with_balloon(loan);
    // Equal principal: each row's principal, the amount over the payments
    // after the interest alone.
    const double payment =
        loan.method == Method::equal_principal
            ? values::safe_div(loan.amount, loan.term - static_cast<double>(loan.interest_only))
            : (loan.payment ? *loan.payment : level_payment(loan));
    const double period_rate = periodic_rate(loan);
    const std::int32_t since = funded_day(loan);
    const bool daily = loan.compounding == RateCompounding::daily;
    ExtraTally tally;
    const auto build = [&](auto book) {
        book.daily = daily;
        book.annual_rate = loan.rate;
        book.per_year = loan.per_year;
        book.since = since;
        book.by_row = &tally.by_row;
        book.after_interest_only = payment;
        if (rows > 0) run(loan, rows, book);
        into.set_filled(book.filled);
        tally.coverage = coverage_of(loan, rows, book, book.filled,
                                     book.filled > 0 ? &into.row(book.filled - 1) : nullptr);
        tally.total = book.extras;
        tally.taken = book.taken;
    };
    // The rows; where the payment less the interest lost the balance's cents
    // (extreme rates, an odd first period's among them), the rows again,
    // their end balances worked out on their own.
    const auto build_stable = [&]<bool kToPayoff>() {
        build(PlainBook<kToPayoff>{.amount = loan.amount,
                                   .payment = payment,
                                   .period_rate = period_rate,
                                   .out = into.start(rows)});
        if (tally.taken == 0 && into.filled() > 0)
            if (const auto stable = level_balance_of(loan); stable && loses_cents(into, *stable))
                build(PlainBook<kToPayoff, true>{.amount = loan.amount,
                                                 .payment = payment,
                                                 .period_rate = period_rate,
                                                 .out = into.start(rows),
                                                 .stable = &*stable});
    };
    if (loan.runs_to_payoff())
        build_stable.template operator()<true>();
    else
        build_stable.template operator()<false>();
    return tally;
}


CentsSchedule cents_schedule(const Loan& loan) {
    CentsSchedule s;
    const std::size_t rows = rows_with_balloon(loan);
    s.amount = to_cents(loan.amount);
    s.payment = payment_in_cents(loan);
    if (rows == 0) return s;
    s.rows.reserve(rows);
    // Equal principal: each row's principal, the amount over the payments
    // after the interest alone, half up.
    const Cents payment =
        loan.method == Method::equal_principal
            ? CentsBook::half_up(s.amount, std::max<long>(1, static_cast<long>(rows_of(loan.term)) -
                                                                 loan.interest_only))
            : s.payment;
    CentsBook book{.amount = s.amount,
                   .payment = payment,
                   .rate = rate_in_units(loan.rate),
                   .per_year = loan.per_year,
                   .out = &s.rows,
                   .compounding = loan.compounding,
                   .compounded = compounded_units(loan),
                   .since = funded_day(loan)};
    book.after_interest_only = payment;
    run(loan, rows, book);
    s.coverage =
        coverage_of(loan, rows, book, s.rows.size(), s.rows.empty() ? nullptr : &s.rows.back());
    // Equal principal pays what its first row (after any interest alone) paid.
    if (loan.method == Method::equal_principal &&
        static_cast<std::size_t>(loan.interest_only) < s.rows.size())
        s.payment = s.rows[static_cast<std::size_t>(loan.interest_only)].paid;
    return s;
}


long payment_on_or_after(const Loan& loan, const values::Date& day) {
    if (loan.first.empty() || day.empty()) return 0;
    PaymentDates dates(loan.first, loan.per_year);
    const auto wanted = static_cast<std::int32_t>(day.days());
    const long rows = static_cast<long>(rows_of(loan.term));
    for (long i = 1; i <= rows; ++i)
        if (dates.next() >= wanted) return i;
    return 0;
}

}  // namespace formulas
