/*
 * Runs short scripts of say, write, move_to and eject on a new PrintChannel and compares the bytes
 * they produce with text written out by hand. The line and column reached are checked as well,
 * because they decide which filler a following call would write. A second test empties the buffer
 * in the middle of a line and goes on from there.
 */
#include "writers/print_channel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using writers::PrintChannel;

namespace {

struct Case {
    const char* name;
    // Starts at 0,0 with an empty buffer. The expected line and column are where the last call
    // leaves the position, not where its text began.
    std::function<void(PrintChannel&)> run;
    std::string bytes;
    int line;
    int column;
};

TEST(PrintChannel, PositioningRules) {
    const std::vector<Case> cases = {
        {"text at the start", [](PrintChannel& p) { p.say(0, 0, "AB"); }, "AB", 0, 2},
        {"nothing written for an empty text at the start", [](PrintChannel& p) { p.say(0, 0, ""); },
         "", 0, 0},
        {"later line: CR LF per line, then blanks", [](PrintChannel& p) { p.say(2, 3, "X"); },
         "\r\n\r\n   X", 2, 4},
        {"moving down puts the column back to 0",
         [](PrintChannel& p) {
             p.say(0, 5, "A");
             p.say(1, 2, "B");
         },
         "     A\r\n  B", 1, 3},
        {"right on the same line: blanks only",
         [](PrintChannel& p) {
             p.say(1, 1, "ab");
             p.say(1, 6, "c");
         },
         "\r\n ab   c", 1, 7},
        {"the current column itself: no filler",
         [](PrintChannel& p) {
             p.say(0, 0, "ab");
             p.say(0, 2, "c");
         },
         "abc", 0, 3},
        {"left on the same line: CR first",
         [](PrintChannel& p) {
             p.say(0, 5, "A");
             p.say(0, 2, "B");
         },
         "     A\r  B", 0, 3},
        {"left to column 0: CR only",
         [](PrintChannel& p) {
             p.say(0, 3, "A");
             p.say(0, 0, "B");
         },
         "   A\rB", 0, 1},
        {"earlier line: eject first, then down from line 0",
         [](PrintChannel& p) {
             p.say(3, 0, "A");
             p.say(1, 2, "B");
         },
         "\r\n\r\n\r\nA\f\r\r\n  B", 1, 3},
        {"eject: FF CR back to 0,0",
         [](PrintChannel& p) {
             p.say(2, 4, "x");
             p.eject();
         },
         "\r\n\r\n    x\f\r", 0, 0},
        {"after an eject line 0 needs no line feed",
         [](PrintChannel& p) {
             p.say(1, 0, "a");
             p.eject();
             p.say(0, 1, "b");
         },
         "\r\na\f\r b", 0, 2},
        {"control bytes advance the column",
         [](PrintChannel& p) {
             // The literal is split because E is a hex digit and would be read as part of \x1b.
             // Its two bytes leave the column at 2, so two blanks lead to 4.
             p.write(
                 "\x1b"
                 "E");
             p.say(0, 4, "x");
         },
         "\x1b"
         "E  x",
         0, 5},
        {"control bytes count for the left-move test too",
         [](PrintChannel& p) {
             // Six bytes take the column to 6, so column 3 lies to the left and needs a CR.
             p.write("\x1b(s12H");
             p.say(0, 3, "x");
         },
         "\x1b(s12H\r   x", 0, 4},
        {"write continues at the current position",
         [](PrintChannel& p) {
             p.say(5, 10, "Label $ ");
             p.write("1.00");
         },
         "\r\n\r\n\r\n\r\n\r\n          Label $ 1.00", 5, 22},
        {"move_to alone writes the filler", [](PrintChannel& p) { p.move_to(1, 2); }, "\r\n  ", 1,
         2},
        {"negative positions count as 0",
         [](PrintChannel& p) {
             p.say(0, 3, "a");
             p.say(-1, -4, "b");
         },
         "   a\rb", 0, 1},
    };
    for (const auto& c : cases) {
        PrintChannel p;
        c.run(p);
        EXPECT_EQ(p.bytes(), c.bytes) << c.name;
        EXPECT_EQ(p.line(), c.line) << c.name;
        EXPECT_EQ(p.column(), c.column) << c.name;
    }
}

TEST(PrintChannel, TakeEmptiesTheBufferButKeepsThePosition) {
    PrintChannel p;
    p.say(1, 2, "ab");
    EXPECT_EQ(p.take(), "\r\n  ab");
    EXPECT_EQ(p.bytes(), "");
    // The position is still 1,4, so two blanks are enough; a position reset by take would bring a
    // new CR LF.
    p.say(1, 6, "c");
    EXPECT_EQ(p.take(), "  c");
    EXPECT_EQ(p.column(), 7);
}

}  // namespace
