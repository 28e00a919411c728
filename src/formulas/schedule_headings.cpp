#include "formulas/schedule_headings.h"

#include <utility>

namespace formulas {

namespace {

// The viewer's columns: the payment number, the date, the balance and the
// principle as the screen heads them, then the three amounts every screen
// heads alike.
std::vector<std::string> viewed(std::string number, std::string balance, std::string principle) {
    return {std::move(number), "  Date", std::move(balance), std::move(principle),
            "  Curr. Interest", "  Accrued Int.", "  End Balance"};
}

// The printed columns, wider: only the payment number differs.
std::vector<std::string> printed(std::string number) {
    return {std::move(number),  "    Date    ",    "   Balance    ", "   Principle  ",
            "   Curr. Interest", "   Accrued Int.", "   End Balance"};
}

// The headings of every schedule shown, by the screen and use that show it.
enum Layout { kPayment, kBalance, kPayback, kDropInView, kDropInPrint };
const std::vector<std::string>& headings(Layout layout) {
    static const std::vector<std::string> all[] = {
        viewed("Pmt. #", "    Balance", "    Principle"),
        viewed("Pmt. #", "  Balance", "    Principle"),
        printed("  Pmt. #  "),
        viewed("  Pmt. # ", "  Balance", "  Principle"),
        printed("  Pmt. # "),
    };
    return all[layout];
}

}  // namespace

const std::vector<std::string>& payment_headings() { return headings(kPayment); }
const std::vector<std::string>& balance_headings() { return headings(kBalance); }
const std::vector<std::string>& payback_headings() { return headings(kPayback); }
const std::vector<std::string>& drop_in_view_headings() { return headings(kDropInView); }
const std::vector<std::string>& drop_in_print_headings() { return headings(kDropInPrint); }

}  // namespace formulas
