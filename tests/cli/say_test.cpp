// What the command line says on standard error is in one style and safe for
// the terminal it goes to, whatever bytes the user gave.
#include "cli/say.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "cli/run.h"
#include "support/temp_dir.h"

namespace {

using cli_test::run;
using ::testing::HasSubstr;

TEST(Say, InvalidUtf8AndControlsAreEscapedValidTextIsKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"1\xFF", "1\\xFF"},
        {"\x1B[31m", "\\x1B[31m"},                 // an escape sequence never reaches the terminal
        {"a\nb\tc\x7F", "a\\x0Ab\\x09c\\x7F"},
        {"\xC3", "\\xC3"},                         // cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                // overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},       // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"\xC2\x9B", "\\xC2\\x9B"},                // a C1 control (CSI)
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& [given, shown] : cases) EXPECT_EQ(cli::escaped(given), shown) << shown;
}

TEST(Say, ARefusedValueIsEchoedEscaped) {
    const auto r = run({"payment", "--amount", "1\xFF\x1B[2J", "--rate", "8", "--term", "360"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("pelverin payment: --amount: '1\\xFF\\x1B[2J' is not accepted"));
    EXPECT_EQ(r.err.find('\x1B'), std::string::npos);
    const auto word = run({"\xFE"});
    EXPECT_EQ(word.err,
              "pelverin: unknown subcommand '\\xFE'\nTry 'pelverin --help' for more information.\n");
}

// Every message starts lower case after the program's name, the file
// system's as the parser's own.
TEST(Say, MessagesStartLowerCase) {
    testing_support::TempDir dir;
    const auto r = run({"payment", "--amount", "1000", "--rate", "8", "--term", "12", "-o",
                        (dir / "no/such/x.csv").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, ::testing::StartsWith("pelverin payment: cannot create "));
    EXPECT_THAT(r.err, HasSubstr(": No such file or directory\n"));
}

}  // namespace
