#include "calc/amortization.h"

#include "formulas/amortize.h"
#include "shell/toolkit.h"

namespace calc {

bool ask_amortization(shell::App& app, std::string& AMORT) {
    AMORT = shell::RDY(app, "Calculate Amortization Table");
    return AMORT == "Y" || AMORT == "y";
}

values::Schedule build_schedule(shell::App& app, values::Date first, double amount, double rate,
                             double term) {
    auto& st = app.state;
    loan::ScheduleFields f{
        st.PERIOD_PMT.value_or(0), st.DROPIN, st.START_DROP, st.DROP_AMT, st.DROP_PER, st.TOT_DROP};
    values::Schedule table = loan::AMORTIZE(f, first, amount, rate, term);
    st.DROP_PER = f.DROP_PER;
    st.TOT_DROP = f.TOT_DROP;
    return table;
}

}  // namespace calc
