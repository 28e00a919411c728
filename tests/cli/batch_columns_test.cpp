// `pelverin batch`: the output's columns are set by the input's header, so a
// loan that leaves an option's cell empty is answered as the same loan without
// that column would be, in CSV and JSON Lines, both roundings, with and
// without its schedule, the option's columns beside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/run.h"

namespace {

using cli_test::cells_of;
using cli_test::lines_of;
using cli_test::run_with_input;

// The leaves of one JSON object as "path=value", in their order: members
// named by their keys under their parents', array items by their index.
// Enough for the program's own JSON Lines (strings hold no escaped quotes).
class JsonLeaves {
  public:
    explicit JsonLeaves(const std::string& text) : s_(text) { value(""); }
    std::vector<std::pair<std::string, std::string>> leaves;
    std::vector<std::string> paths;  // of every value, objects and arrays too

  private:
    void blanks() {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
    }
    std::string string() {
        const std::size_t from = at_++;
        while (at_ < s_.size() && s_[at_] != '"') at_ += s_[at_] == '\\' ? 2 : 1;
        ++at_;
        return s_.substr(from, at_ - from);
    }
    void value(const std::string& path) {
        blanks();
        if (at_ >= s_.size()) return;
        paths.push_back(path);
        if (s_[at_] == '{' || s_[at_] == '[') {
            const bool object = s_[at_++] == '{';
            const char close = object ? '}' : ']';
            for (std::size_t k = 0;; ++k) {
                blanks();
                if (at_ < s_.size() && s_[at_] == close) break;
                std::string key = std::to_string(k);
                if (object) {
                    key = string();
                    blanks();
                    ++at_;  // ':'
                }
                value(path + "/" + key);
                blanks();
                if (at_ < s_.size() && s_[at_] == ',') ++at_;
            }
            ++at_;
            return;
        }
        if (s_[at_] == '"') {
            leaves.emplace_back(path, string());
            return;
        }
        const std::size_t from = at_;
        while (at_ < s_.size() && s_[at_] != ',' && s_[at_] != '}' && s_[at_] != ']') ++at_;
        leaves.emplace_back(path, s_.substr(from, at_ - from));
    }
    const std::string& s_;
    std::size_t at_ = 0;
};

// `with` less the columns (or JSON leaves) that `without` has not, after
// checking that what is left holds `without`'s in their order.
std::string csv_less_extra_columns(const std::string& with, const std::string& without) {
    const auto with_lines = lines_of(with, "\r\n");
    const auto header = cells_of(lines_of(without, "\r\n").at(0));
    const auto own = cells_of(with_lines.at(0));
    std::vector<bool> keep;
    for (const std::string& key : own)
        keep.push_back(std::find(header.begin(), header.end(), key) != header.end());
    std::string out;
    for (const std::string& line : with_lines) {
        const auto cells = cells_of(line);
        std::string row;
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (c < keep.size() && keep[c]) row += (row.empty() ? "" : ",") + cells[c];
        out += row + "\r\n";
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> json_less_extra_leaves(const std::string& with,
                                                                        const std::string& without) {
    const auto theirs = JsonLeaves(without).leaves;
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& leaf : JsonLeaves(with).leaves)
        if (std::any_of(theirs.begin(), theirs.end(),
                        [&](const auto& t) { return t.first == leaf.first; }))
            out.push_back(leaf);
    return out;
}

// The paths of an object's members, those of an array's items taken as one.
// A "notes" list is there when the loan has any, as on the command line (a
// term at its default adds none), and is left out.
std::set<std::string> members_of(const std::string& json) {
    std::set<std::string> out;
    for (const std::string& path : JsonLeaves(json).paths) {
        const std::string member = std::regex_replace(path, std::regex("/[0-9]+"), "/#");
        if (!member.starts_with("/\"notes\"")) out.insert(member);
    }
    return out;
}

// The lines of a CSV batch's output whose first cell is `loan`, under its header.
std::string loan_of(const std::string& csv, const std::string& loan) {
    const auto lines = lines_of(csv, "\r\n");
    std::string out = lines.at(0) + "\r\n";
    for (std::size_t k = 1; k < lines.size(); ++k)
        if (cells_of(lines[k]).at(0) == loan) out += lines[k] + "\r\n";
    return out;
}

struct Case {
    std::string command;
    std::string header, values;  // the loan's own columns
    std::string columns, given;  // the columns asked about, and their values for loan 1
    std::vector<std::string> shared = {};
};

const std::vector<Case> kCases{
    {"payment", "amount,rate,term", "1000,6,12", "extra", "10"},
    {"payment", "amount,rate,term", "1000,6,12", "extra-from,extra-every", "10,2", {"--extra", "5"}},
    {"payment", "amount,rate,term", "1000,6,12", "extra,extra-from", "10,3"},
    {"payment", "amount,rate,term", "1000,6,12", "extra-on", "3:50"},
    {"payment", "amount,rate,term", "1000,6,12", "residual", "100"},
    {"payment", "amount,rate,term", "1000,6,12", "in-advance", "true"},
    {"payment", "amount,rate,term", "1000,6,12", "per-year,rate-change", "26,4:7"},
    {"balance", "amount,rate,term,paid", "1000,6,12,4", "extra", "10"},
    {"balance", "amount,rate,term,paid", "1000,6,12,4", "extra-on", "2:50"},
    {"payback", "amount,rate,payment", "1000,6,100", "residual", "100"},
    {"payback", "amount,rate,payment", "1000,6,100", "in-advance", "true"},
    {"dropin", "amount,rate,term,extra", "1000,6,12,10", "start,periods", "2,3"},
    {"rate", "amount,payment,term", "1000,90,12", "residual", "100"},
    {"rate", "amount,payment,term,first", "1000,90,12,2027-02-01", "funded", "2026-12-20"},
    {"amount", "payment,rate,term", "90,6,12", "in-advance", "true"},
    {"amount", "payment,rate,term,first", "90,6,12,2027-02-01", "funded", "2026-12-20"},
    {"apr", "amount,rate,term", "1000,6,12", "points", "1"},
    {"apr", "amount,rate,term", "1000,6,12", "extra,extra-on", "10,3:50"},
    {"apr", "amount,rate,term", "1000,6,12", "residual", "100"},
    {"apr", "amount,rate,term", "1000,6,12", "in-advance,fees", "true,10"},
    {"apr", "amount,rate,term,first", "1000,6,12,2027-02-01", "funded", "2026-12-20"},
};

bool has_schedule(const std::string& command) {
    return command == "payment" || command == "balance" || command == "payback" ||
           command == "dropin";
}
bool has_rounding(const std::string& command) { return command != "rate" && command != "amount"; }

TEST(BatchColumns, AnEmptyCellIsTheLoanWithoutItsColumn) {
    for (const Case& c : kCases) {
        const std::string empty(static_cast<std::size_t>(
                                    std::count(c.columns.begin(), c.columns.end(), ',')),
                                ',');
        const std::string input = c.header + "," + c.columns + "\n" + c.values + "," + c.given +
                                  "\n" + c.values + "," + empty + "\n";
        const std::string plain = c.header + "\n" + c.values + "\n";
        for (const std::string rounding : {"none", "cents"}) {
            if (rounding == "none" && !has_rounding(c.command)) continue;
            for (const bool schedule : {false, true}) {
                if (schedule && !has_schedule(c.command)) continue;
                for (const std::string format : {"csv", "json"}) {
                    SCOPED_TRACE(c.command + " " + c.columns + " " + rounding +
                                 (schedule ? " --schedule " : " ") + format);
                    std::vector<std::string> args{"batch", c.command, "--format", format};
                    if (has_rounding(c.command)) args.insert(args.end(), {"--rounding", rounding});
                    if (schedule) args.push_back("--schedule");
                    args.insert(args.end(), c.shared.begin(), c.shared.end());
                    const auto both = run_with_input(args, input);
                    EXPECT_EQ(both.status, 0) << both.err;
                    if (both.status != 0) continue;
                    // The same loan without the columns, numbered as the second.
                    args.insert(args.end(), {"--number-from", "2"});
                    const auto alone = run_with_input(args, plain);
                    ASSERT_EQ(alone.status, 0) << alone.err;
                    if (format == "json") {
                        const auto objects = lines_of(both.out);
                        ASSERT_EQ(objects.size(), 2u);
                        EXPECT_EQ(json_less_extra_leaves(objects[1], alone.out),
                                  JsonLeaves(alone.out).leaves);
                        // Both loans have the same members, whatever their rows.
                        EXPECT_EQ(members_of(objects[1]), members_of(objects[0]));
                        continue;
                    }
                    EXPECT_EQ(csv_less_extra_columns(loan_of(both.out, "2"), alone.out), alone.out);
                }
            }
        }
    }
}

// JSON Lines take a member of null or "" as a CSV takes an empty cell; a
// loan without the member at all is answered as its own run is.
TEST(BatchColumns, AJsonMemberLeftEmptyKeepsItsOptionsMembers) {
    const auto r = run_with_input({"batch", "payment", "--format", "json"},
                                  "{\"amount\": 1000, \"rate\": 6, \"term\": 12, \"extra\": null}\n"
                                  "{\"amount\": 1000, \"rate\": 6, \"term\": 12, \"residual\": \"\"}\n"
                                  "{\"amount\": 1000, \"rate\": 6, \"term\": 12}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto objects = lines_of(r.out);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_NE(objects[0].find("\"extra\": null, \"extra_from\": null"), std::string::npos);
    EXPECT_NE(objects[0].find("\"interest_saved\": 0.00"), std::string::npos);
    EXPECT_NE(objects[1].find("\"in_advance\": \"no\", \"residual\": 0.00"), std::string::npos);
    EXPECT_EQ(objects[2].find("extra"), std::string::npos);
    EXPECT_EQ(objects[2].find("residual"), std::string::npos);
}

}  // namespace
