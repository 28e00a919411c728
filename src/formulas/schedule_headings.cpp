#include "formulas/schedule_headings.h"

namespace loan {

const std::vector<std::string>& payment_headings() {
    static const std::vector<std::string> h{"Pmt. #",        "  Date",           "    Balance",
                                            "    Principle", "  Curr. Interest", "  Accrued Int.",
                                            "  End Balance"};
    return h;
}

const std::vector<std::string>& balance_headings() {
    static const std::vector<std::string> h{"Pmt. #",        "  Date",           "  Balance",
                                            "    Principle", "  Curr. Interest", "  Accrued Int.",
                                            "  End Balance"};
    return h;
}

const std::vector<std::string>& payback_headings() {
    static const std::vector<std::string> h{
        "  Pmt. #  ",        "    Date    ",    "   Balance    ", "   Principle  ",
        "   Curr. Interest", "   Accrued Int.", "   End Balance"};
    return h;
}

const std::vector<std::string>& drop_in_view_headings() {
    static const std::vector<std::string> h{"  Pmt. # ",    "  Date",           "  Balance",
                                            "  Principle",  "  Curr. Interest", "  Accrued Int.",
                                            "  End Balance"};
    return h;
}

const std::vector<std::string>& drop_in_print_headings() {
    static const std::vector<std::string> h{
        "  Pmt. # ",         "    Date    ",    "   Balance    ", "   Principle  ",
        "   Curr. Interest", "   Accrued Int.", "   End Balance"};
    return h;
}

}  // namespace loan
