#pragma once

// The loans the screen-against-command-line test enters on each calculator's
// screen and gives its subcommand: one table, a few rows a calculator. A new
// calculator brings its rows here (calculators_test asks for them).
#include <string>
#include <string_view>
#include <vector>

namespace screen_command {

// A value to type into a field of a picture ("999.99"); an empty picture waits
// for Enter whatever is typed (a field in confirm mode).
struct Typed {
    std::string_view text;
    std::string_view picture;
};

// A figure on the results screen: the cells that show it, and the key of the
// subcommand's CSV column that holds it.
struct Shown {
    int row, col, width;
    std::string_view key;
};

struct Case {
    std::string_view routine;  // the main-menu item that opens the screen
    std::vector<Typed> typed;  // its form (and worksheet), top to bottom
    char answer;               // to "Calculate Amortization Table" ('Y', 'N'; 0: not asked)
    // The print item's steps to the right of the bar; 0: the screen has no
    // table to print, and its figures in `shown` are compared instead.
    int print_steps;
    std::vector<std::string> args;  // the same loan on the command line
    std::vector<Shown> shown{};
};

// The standard loan fields.
inline constexpr std::string_view kAmount = "999999999", kRate = "99.99", kTerm = "999.99";

inline const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"PAYMENT", {{"100000", kAmount}, {"8", kRate}, {"360", kTerm}, {"02012024", ""}}, 'Y', 1,
         {"payment", "--amount", "100000", "--rate", "8", "--term", "360", "--first", "02/01/2024"}},
        {"PAYMENT", {{"1000", kAmount}, {"12", kRate}, {"12.5", kTerm}, {"01312023", ""}}, 'Y', 1,
         {"payment", "--amount", "1000", "--rate", "12", "--term", "12.5", "--first", "01/31/2023"}},
        // Without the schedule there is no table: the figures as shown.
        {"PAYMENT", {{"250000", kAmount}, {"6.75", kRate}, {"180", kTerm}, {"", ""}}, 'N', 0,
         {"payment", "--amount", "250000", "--rate", "6.75", "--term", "180"},
         {{16, 34, 16, "payment"}, {18, 34, 16, "interest_paid"}, {20, 34, 16, "total_paid"}}},
        {"PAYMENT",
         {{"99999999", kAmount}, {"99.59", kRate}, {"900.99", kTerm}, {"12312026", ""}}, 'Y', 1,
         {"payment", "--amount", "99999999", "--rate", "99.59", "--term", "900.99", "--first",
          "12/31/2026"}},
        // "Print Amort." is the third item.
        {"PB_COMP", {{"100000", kAmount}, {"10", kRate}, {"1000", "999999999"}}, 'Y', 2,
         {"payback", "--amount", "100000", "--rate", "10", "--payment", "1000"}},
        {"PB_COMP", {{"10000", kAmount}, {"12", kRate}, {"10099", "999999999"}}, 'Y', 2,
         {"payback", "--amount", "10000", "--rate", "12", "--payment", "10099"}},
        {"PB_COMP", {{"5000", kAmount}, {"7.25", kRate}, {"47", "999999999"}}, 'Y', 2,
         {"payback", "--amount", "5000", "--rate", "7.25", "--payment", "47"}},
        {"BALANCEK", {{"100000", kAmount}, {"8", kRate}, {"360", kTerm}, {"12", "9999"}}, 'Y', 1,
         {"balance", "--amount", "100000", "--rate", "8", "--term", "360", "--paid", "12"}},
        {"BALANCEK", {{"2500", kAmount}, {"18.5", kRate}, {"30.25", kTerm}, {"40", "9999"}}, 'Y',
         1, {"balance", "--amount", "2500", "--rate", "18.5", "--term", "30.25", "--paid", "40"}},
        // "Print Table" is the second item.
        {"L_COMP",
         {{"50000", kAmount}, {"10000", "999999999"}, {"10", kRate}, {"0.01", "99.99"},
          {"360", kTerm}},
         0, 1,
         {"compare", "--amount", "50000", "--amount-range", "10000", "--rate", "10",
          "--rate-range", "0.01", "--term", "360"}},
        {"L_COMP",
         {{"20000", kAmount}, {"10000", "999999999"}, {"2", kRate}, {"1", "99.99"},
          {"0.5", kTerm}},
         0, 1,
         {"compare", "--amount", "20000", "--amount-range", "10000", "--rate", "2",
          "--rate-range", "1", "--term", "0.5"}},
        {"L_COMP",
         {{"99999999", kAmount}, {"0", "999999999"}, {"99.59", kRate}, {"99.99", "99.99"},
          {"900.99", kTerm}},
         0, 1,
         {"compare", "--amount", "99999999", "--amount-range", "0", "--rate", "99.59",
          "--rate-range", "99.99", "--term", "900.99"}},
        // The drop-in's form, then its worksheet; empty start and periods
        // take the worksheet's proposals, and no option.
        {"DROP_IN",
         {{"100000", kAmount}, {"10", kRate}, {"360", kTerm}, {"", "99999999"},
          {"100", "999999999"}, {"", "999"}, {"", "9999"}},
         0, 1,
         {"dropin", "--amount", "100000", "--rate", "10", "--term", "360", "--first",
          "12/01/2026", "--extra", "100"}},
        {"DROP_IN",
         {{"250000", kAmount}, {"6.5", kRate}, {"240", kTerm}, {"01312027", "99999999"},
          {"2500", "999999999"}, {"13", "999"}, {"5", "9999"}},
         0, 1,
         {"dropin", "--amount", "250000", "--rate", "6.5", "--term", "240", "--first",
          "01/31/2027", "--extra", "2500", "--start", "13", "--periods", "5"}},
        {"DROP_IN",
         {{"100000", kAmount}, {"10", kRate}, {"360", kTerm}, {"", "99999999"},
          {"100", "999999999"}, {"0", "999"}, {"", "9999"}},
         0, 1,
         {"dropin", "--amount", "100000", "--rate", "10", "--term", "360", "--first",
          "12/01/2026", "--extra", "100", "--start", "0"}},
    };
    return table;
}

}  // namespace screen_command
