/*
 * Runs AMORTIZE on a local copy of the state's payment and drop-in fields, taking an unset payment
 * as 0, then stores DROP_PER and TOT_DROP back.
 */
#include "loan/schedule.h"

#include "loan/math/amortize.h"

namespace loan {

values::Table build_schedule(shell::App& app, values::Date first, double amount, double rate,
                       double term) {
    auto& st = app.state;
    ScheduleFields f{
        st.PERIOD_PMT.value_or(0), st.DROPIN, st.START_DROP, st.DROP_AMT, st.DROP_PER, st.TOT_DROP};
    values::Table table = AMORTIZE(f, first, amount, rate, term);
    st.DROP_PER = f.DROP_PER;
    st.TOT_DROP = f.TOT_DROP;
    return table;
}

}  // namespace loan
