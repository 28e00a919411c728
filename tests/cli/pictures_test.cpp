// Pictures of a loan on the command line: --format svg, and --chart under the
// text figures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/drawn.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace {

using cli_test::lines_of;
using cli_test::run;
using ::testing::HasSubstr;
using ::testing::Not;

// The SVG 1.1 elements a picture may use; anything else fails the check.
constexpr const char* kElements[] = {"svg", "title", "rect", "text", "line", "polyline", "polygon"};

// Runs xmllint's XPath over the document; nullopt when it is not well-formed.
std::optional<std::string> xpath(const std::string& svg, const std::string& expression) {
    static testing_support::TempDir dir{"pelverin-svg"};
    const auto file = dir / "picture.svg";
    const auto out = dir / "xpath.txt";
    testing_support::write_file(file, svg);
    const std::string command = "xmllint --noout '" + file.string() + "' 2>/dev/null && " +
                                "xmllint --xpath '" + expression + "' '" + file.string() + "' > '" +
                                out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::string text = testing_support::read_file(out);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string svg_of(const std::vector<std::string>& args) {
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--format", "svg"});
    const auto r = run(a);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// The points of the n-th polyline (from 1), as "x,y" texts.
std::vector<std::string> polyline_points(const std::string& svg, int n) {
    const auto points =
        xpath(svg, "string((//*[local-name()=\"polyline\"])[" + std::to_string(n) + "]/@points)");
    std::vector<std::string> out;
    if (!points) return out;
    std::size_t from = 0;
    const std::string& p = *points;
    while (from < p.size()) {
        std::size_t at = p.find(' ', from);
        if (at == std::string::npos) at = p.size();
        out.push_back(p.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

double y_of(const std::string& point) {
    return std::strtod(point.c_str() + point.find(',') + 1, nullptr);
}

class Svg : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::on_path("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    }

    // A whole SVG 1.1 document of 800 x 450 of those elements alone, with
    // nothing taken from outside it.
    static void expect_standalone(const std::string& svg) {
        std::string others = "count(//*[";
        for (const char* e : kElements)
            others +=
                std::string(others.back() == '[' ? "" : " and ") + "local-name()!=\"" + e + "\"";
        EXPECT_EQ(xpath(svg, others + "])"), "0") << svg.substr(0, 400);
        EXPECT_EQ(xpath(svg, "string(/*/@version)"), "1.1");
        EXPECT_EQ(xpath(svg, "string(/*/@width)"), "800");
        EXPECT_EQ(xpath(svg, "string(/*/@height)"), "450");
        EXPECT_EQ(xpath(svg, "namespace-uri(/*)"), "http://www.w3.org/2000/svg");
        for (const char* outside : {"href", "url(", "@import", "<!DOCTYPE", "<?xml-stylesheet"})
            EXPECT_THAT(svg, Not(HasSubstr(outside)));
    }
};

const std::vector<std::string> kPayment = {"payment", "--amount", "100000",  "--rate",    "8",
                                           "--term",  "360",      "--first", "02/01/2024"};

}  // namespace

TEST_F(Svg, ScheduleShowsTheBalanceLineAndTheStackedPayments) {
    const std::string svg = svg_of(kPayment);
    expect_standalone(svg);
    EXPECT_EQ(xpath(svg, "string(//*[local-name()=\"title\"])"),
              "pelverin payment: $ 100,000.00 at 8.00 %, 360 payments from 02/01/2024");
    EXPECT_EQ(xpath(svg, "count(//*[local-name()=\"text\"][.=\"Balance\"])"), "1");
    for (const char* label : {"Interest", "Principal", "Year", "2030", "2050", "100,000", "750"})
        EXPECT_THAT(
            xpath(svg, std::string("count(//*[local-name()=\"text\"][.=\"") + label + "\"])"),
            ::testing::Optional(::testing::Ne("0")))
            << label;
    // The amount, then a point a payment at the balance it leaves: from the
    // full amount at the top of its axis (y 60) down to the last payment's
    // 0.00 at the axis's foot (y 230).
    const auto balance = polyline_points(svg, 1);
    ASSERT_EQ(balance.size(), 361u);
    EXPECT_EQ(balance.front(), "90.0,60.0");
    EXPECT_EQ(balance.back(), "770.0,230.0");
    // Principal and interest: two areas.
    EXPECT_EQ(xpath(svg, "count(//*[local-name()=\"polygon\"])"), "2");
}

TEST_F(Svg, ADropInPlanBesideTheLoanWithoutItsExtraPayments) {
    // The extra payments overshoot in the last row (about -401.68).
    const std::string svg = svg_of({"dropin", "--amount", "100000", "--rate", "10", "--term", "360",
                                    "--extra", "100", "--first", "01/01/2025"});
    expect_standalone(svg);
    // The loan without them runs its whole term to 0.00 at the plot's right
    // edge; with them it ends after 231 payments, on the axis.
    const auto without = polyline_points(svg, 1);
    ASSERT_EQ(without.size(), 361u);
    EXPECT_EQ(without.back(), "770.0,230.0");
    const auto with = polyline_points(svg, 2);
    ASSERT_EQ(with.size(), 232u);
    for (const auto& p : with) EXPECT_LE(y_of(p), 230.0) << p;
    EXPECT_EQ(y_of(with.back()), 230.0);
    EXPECT_EQ(with.back(), "526.3,230.0");  // 90 + 680 * 231 / 360
    for (const char* label : {"With extra payments", "Without extra payments", "Extra principal"})
        EXPECT_EQ(xpath(svg, std::string("count(//*[local-name()=\"text\"][.=\"") + label + "\"])"),
                  "1")
            << label;
    // Principal, interest and the extra principal.
    EXPECT_EQ(xpath(svg, "count(//*[local-name()=\"polygon\"])"), "3");
}

// The loan beside a drop-in plan keeps the plan's other terms: paid every two
// weeks, or at a rate that changes, in both roundings, it runs its whole term
// down to 0.00 at the plot's right edge.
TEST_F(Svg, TheLoanBesideADropInPlanKeepsItsTerms) {
    const std::vector<std::vector<std::string>> terms{
        {"--per-year", "26"}, {"--rate-change", "13:12"}, {"--compounding", "semiannual"}};
    for (const char* rounding : {"none", "cents"})
        for (const auto& more : terms) {
            std::vector<std::string> args{"dropin", "--amount", "10000", "--rate", "8", "--term",
                                          "52", "--extra", "20", "--rounding", rounding};
            args.insert(args.end(), more.begin(), more.end());
            SCOPED_TRACE(more[0] + " " + rounding);
            const std::string svg = svg_of(args);
            const auto without = polyline_points(svg, 1);
            ASSERT_EQ(without.size(), 53u);
            EXPECT_EQ(without.back(), "770.0,230.0");
        }
}

TEST_F(Svg, GridShowsALineARateAcrossTheAmounts) {
    const std::string svg = svg_of({"compare", "--amount", "50000", "--amount-range", "10000",
                                    "--rate", "10", "--rate-range", "0.25", "--term", "360"});
    expect_standalone(svg);
    EXPECT_EQ(xpath(svg, "count(//*[local-name()=\"polyline\"])"), "9");
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(polyline_points(svg, k).size(), 9u) << k;
    for (const char* rate : {"9.00 %", "10.00 %", "11.00 %"})
        EXPECT_EQ(xpath(svg, std::string("count(//*[local-name()=\"text\"][.=\"") + rate + "\"])"),
                  "1")
            << rate;
    // Payments grow with the amount: each line ends higher (smaller y) than it starts.
    const auto lowest = polyline_points(svg, 1);
    EXPECT_LT(y_of(lowest.back()), y_of(lowest.front()));
}

TEST_F(Svg, AResultWithoutATableHasNoPicture) {
    const auto r =
        run({"interest", "--amount", "1000", "--rate", "5", "--days", "30", "--format", "svg"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
}

namespace {

// Sets the locale variables for one test and puts them back.
class Locale {
  public:
    explicit Locale(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
            ::unsetenv(name);
        }
        ::setenv("LANG", lang, 1);
    }
    ~Locale() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Columns of a UTF-8 line: one a character.
std::size_t columns(const std::string& line) {
    std::size_t n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

// The line after the one that starts with `start`.
std::string line_starting(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& l : lines)
        if (l.starts_with(start)) return l;
    return "<none>";
}

std::vector<std::string> with(std::vector<std::string> more) {
    std::vector<std::string> a = kPayment;
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

}  // namespace

TEST(TextChart, UnderTheFiguresInBlocksWithin80Columns) {
    Locale utf8("en_US.UTF-8");
    const auto r = run(with({"--chart"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    for (const auto& l : lines) EXPECT_LE(columns(l), 80u) << l;
    const auto figures = r.out.find("Total amount paid");
    const auto balance = r.out.find("Balance at the start of each payment\n");
    const auto share = r.out.find("Interest share of each payment\n");
    ASSERT_NE(figures, std::string::npos);
    EXPECT_LT(figures, balance);
    EXPECT_LT(balance, share);
    EXPECT_NE(share, std::string::npos);
    // No table unless asked for.
    EXPECT_THAT(r.out, Not(HasSubstr("End Balance")));
    // The balance starts at the top of its axis; the first interest share,
    // 666.67 of 733.76 (90.9 %), reaches half way into the top cell.
    EXPECT_EQ(line_starting(lines, "100,000 ┤").substr(0, 17), "100,000 ┤██");
    EXPECT_THAT(line_starting(lines, "100% ┤"), ::testing::StartsWith("100% ┤▄"));
    EXPECT_THAT(line_starting(lines, "      0 └"), HasSubstr("┴"));
    EXPECT_THAT(r.out, HasSubstr("2030"));

    const auto both = run(with({"--chart", "--schedule"}));
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_LT(both.out.find("Interest share of each payment"), both.out.find("End Balance"));
}

TEST(TextChart, PlainAsciiOutsideAUtf8Locale) {
    Locale plain("C");
    const auto r = run(with({"--chart"}));
    ASSERT_EQ(r.status, 0) << r.err;
    for (unsigned char c : r.out) ASSERT_LT(c, 0x80) << r.out;
    const auto lines = lines_of(r.out);
    EXPECT_THAT(line_starting(lines, "100,000 +"), ::testing::StartsWith("100,000 +##"));
    for (const auto& l : lines) EXPECT_LE(l.size(), 80u) << l;
}

TEST(TextChart, IsRefusedWhereThereIsNoScheduleOrNoText) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {with({"--chart", "--format", "csv"}), "--chart: the charts are drawn in the text format"},
        {{"compare", "--amount", "50000", "--rate", "10", "--term", "360", "--chart"},
         "--chart: compare has no amortization schedule to chart"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(c.says));
        EXPECT_TRUE(r.out.empty());
    }
}

namespace {

// The drawn element whose SVG line has `mark`.
const testing_support::DrawnElement* element_with(
    const std::vector<testing_support::DrawnElement>& elements, const std::string& mark) {
    for (const auto& e : elements)
        if (e.line.find(mark) != std::string::npos) return &e;
    return nullptr;
}

// Where the areas of the payments put ink, all of them together.
std::optional<testing_support::Box> payments_box(
    const std::vector<testing_support::DrawnElement>& elements) {
    std::optional<testing_support::Box> all;
    for (const auto& e : elements) {
        if (e.name != "polygon") continue;
        const auto& b = e.box;
        if (!b) continue;
        if (!all) all = b;
        all->x0 = std::min(all->x0, b->x0);
        all->y0 = std::min(all->y0, b->y0);
        all->x1 = std::max(all->x1, b->x1);
        all->y1 = std::max(all->y1, b->y1);
    }
    return all;
}

// An amount as a picture writes it ("180,477.87"), in cents.
long long cents_of(std::string text) {
    std::erase(text, ',');
    return std::llround(std::strtod(text.c_str(), nullptr) * 100);
}

// No text meets another, and no line or area crosses one.
void expect_texts_clear(const std::vector<testing_support::DrawnElement>& elements) {
    for (std::size_t a = 0; a < elements.size(); ++a) {
        if (elements[a].name != "text") continue;
        const auto& box = elements[a].box;
        ASSERT_TRUE(box) << elements[a].line;
        for (std::size_t b = 0; b < elements.size(); ++b) {
            if (b == a || !elements[b].box) continue;
            if (elements[b].name == "text") {
                if (b > a) {
                    EXPECT_FALSE(box->meets(*elements[b].box))
                        << elements[a].text << " meets " << elements[b].text;
                }
            } else if (box->meets(*elements[b].box)) {
                EXPECT_EQ(testing_support::shared_ink(elements[a].ink, elements[b].ink, *box), 0)
                    << elements[a].text << " is crossed by " << elements[b].line.substr(0, 60);
            }
        }
    }
}

}  // namespace

// Drawn as a person sees them: no text meets another or a curve, whatever the
// amounts; the balance line runs from the amount to the 0.00 that the last
// payment leaves; the payments' bars reach the payment, extra included; ticks
// show the digits their step needs.
TEST(SvgDrawn, TrueToTheNumbersAndEveryTextClear) {
    if (!testing_support::have_rsvg())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // The amount and the largest payment (its extra included), and the
        // tops of their axes; 0 for a grid.
        double amount, payment, balance_top, payment_top;
    };
    const std::vector<Case> cases = {
        {"the usual loan", kPayment, 100000, 733.76, 100000, 1000},
        {"long amounts",
         {"payment", "--amount", "99999999", "--rate", "0.01", "--term", "3"},
         99999999,
         33336111.1,
         1e8,
         5e7},
        {"one payment",
         {"payment", "--amount", "1", "--rate", "1", "--term", "1"},
         1,
         1.0008,
         1,
         2},
        {"small payments",
         {"payment", "--amount", "1", "--rate", "1", "--term", "12"},
         1,
         0.08378,
         1,
         0.1},
        {"a year begun in its last month",
         {"payment", "--amount", "5000", "--rate", "6", "--term", "24", "--first", "12/01/2024"},
         5000,
         221.60,
         5000,
         250},
        {"drop-in",
         {"dropin", "--amount", "100000", "--rate", "10", "--term", "360", "--extra", "100",
          "--first", "01/01/2025"},
         100000,
         977.57,
         100000,
         1000},
        {"drop-in in whole cents",
         {"dropin", "--amount", "20000", "--rate", "7.5", "--term", "60", "--extra", "250",
          "--start", "3", "--rounding", "cents"},
         20000,
         650.76,
         20000,
         1000},
        {"grid of long amounts",
         {"compare", "--amount", "99999999", "--amount-range", "999999999", "--rate", "10",
          "--rate-range", "1", "--term", "360"},
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "svg"});
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto elements = testing_support::drawn_elements(r.out);
        ASSERT_GT(elements.size(), 10u);
        expect_texts_clear(elements);
        if (c.amount == 0) continue;
        // The balance: y 60 at the top of its axis, 230 at 0, the stroke 2
        // wide; its last point at the foot of the axis.
        const auto* balance = element_with(elements, "stroke=\"#1f4e79\"");
        ASSERT_TRUE(balance);
        const auto& line = balance->box;
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->y0, 230 - 170 * c.amount / c.balance_top, 2);
        EXPECT_NEAR(line->y1, 230, 2);
        // The payments: y 290 at the top of their axis, 400 at 0.
        const auto bars = payments_box(elements);
        ASSERT_TRUE(bars);
        EXPECT_NEAR(bars->y0, 400 - 110 * c.payment / c.payment_top, 1.5);
        EXPECT_NEAR(bars->y1, 400, 1);
    }
}

TEST_F(Svg, APaymentIsNamedOnceAndTicksShowTheirStepsDigits) {
    const std::string one = svg_of({"payment", "--amount", "1", "--rate", "1", "--term", "1"});
    EXPECT_EQ(xpath(one, "string(//*[local-name()=\"title\"])"),
              "pelverin payment: $ 1.00 at 1.00 %, 1 payment from 12/01/2026");
    const std::string small = svg_of({"payment", "--amount", "1", "--rate", "1", "--term", "12"});
    // Payments of 0.08 on an axis to 0.100 in steps of 0.025; the balance's
    // to 1.00 in steps of 0.25.
    for (const char* tick : {"0.000", "0.025", "0.050", "0.075", "0.100", "0.25", "0.75", "1.00"})
        EXPECT_EQ(
            xpath(small, std::string("count(//*[local-name()=\"text\"][.=\"") + tick + "\"])"), "1")
            << tick;
}

// A payment far above the others (a balloon, a large one-off extra) stands cut
// off at the top of the payments' axis, broken by a gap and named with its
// amount, so that the axis fits the usual payments and their bars read
// against it.
TEST(SvgDrawn, APaymentFarAboveTheOthersIsCutOffAndNamed) {
    if (!testing_support::have_rsvg())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    if (!testing_support::on_path("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // The payment cut off (from 1), and a usual one.
        int cut_off, usual;
    };
    const std::vector<Case> cases = {
        {"a balloon",
         {"payment", "--amount", "200000", "--rate", "6", "--term", "360", "--balloon", "84"},
         84,
         40},
        {"a one-off extra",
         {"payment", "--amount", "20000", "--rate", "7", "--term", "60", "--extra-on", "5:9000"},
         5,
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--rounding", "cents", "--schedule"});
        const auto csv = run([&] {
            auto a = args;
            a.insert(a.end(), {"--format", "csv"});
            return a;
        }());
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto rows = testing_support::csv_sheet(csv.out);
        const auto column = [&](const std::string& key) {
            const auto& head = rows.at(0);
            return static_cast<std::size_t>(std::find(head.begin(), head.end(), key) - head.begin());
        };
        // What a row paid, its extra included.
        const auto paid = [&](int k) {
            const auto& row = rows.at(static_cast<std::size_t>(k));
            return std::stod(row.at(column("paid"))) + std::stod(row.at(column("extra")));
        };
        const std::size_t n = rows.size() - 1;  // after the header
        args.insert(args.end(), {"--format", "svg"});
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto elements = testing_support::drawn_elements(r.out);
        expect_texts_clear(elements);
        // Its amount beside it, as the schedule has it.
        char name[64];
        std::snprintf(name, sizeof name, "Payment %d: $ ", c.cut_off);
        const auto* named = element_with(elements, name);
        ASSERT_TRUE(named);
        EXPECT_EQ(cents_of(named->text.substr(std::strlen(name))),
                  std::llround(paid(c.cut_off) * 100));
        // The payments' axis: its top tick the highest label left of the
        // plot's left edge below the balance's plot.
        const auto* top = static_cast<const testing_support::DrawnElement*>(nullptr);
        for (const auto& e : elements)
            if (e.name == "text" && e.box && e.box->y0 > 280 && e.box->y1 < 300 &&
                e.line.find("text-anchor=\"end\"") != std::string::npos)
                top = &e;
        ASSERT_TRUE(top);
        const double axis = static_cast<double>(cents_of(top->text)) / 100;
        // The plot's left edge: where the balance starts.
        const auto* balance = element_with(elements, "stroke=\"#1f4e79\"");
        ASSERT_TRUE(balance && balance->box);
        const double left = balance->box->x0 + 1;
        const auto x_of = [&](int k) {
            return static_cast<int>(std::lround(
                left + (770 - left) * (static_cast<double>(k) - 0.5) / static_cast<double>(n)));
        };
        // A usual payment's bar reaches its amount on that axis, and stands
        // at least two fifths of the plot high.
        // The highest ink of the payments' areas in the column of payment k.
        const auto column_top = [&](int k) {
            const int x = x_of(k);
            for (int y = 285; y <= 400; ++y)
                for (const auto& e : elements)
                    if (e.name == "polygon" && e.ink.inked(x, y) && e.ink.inked(x, y + 2)) return y;
            return 401;
        };
        EXPECT_NEAR(column_top(c.usual), 400 - 110 * paid(c.usual) / axis, 1.5);
        EXPECT_GE(paid(c.usual) / axis, 0.4);
        // The cut-off bar reaches the top, with a white gap across it just
        // under the top.
        const int x = x_of(c.cut_off);
        EXPECT_NEAR(column_top(c.cut_off), 290, 1);
        const auto gap = xpath(r.out, "count(//*[local-name()=\"rect\"][@fill=\"#ffffff\"][@y>290][@y<300][@x<" +
                                          std::to_string(x) + "][@x+@width>" + std::to_string(x) + "])");
        EXPECT_EQ(gap, "1");
    }
}
