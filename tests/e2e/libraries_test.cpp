// The libraries the program starts with: libm and libc (and the shared C++
// runtime, in a build that does not link it in). ncursesw and tinfo are opened
// when the screens start, so that an answer of the command line maps neither;
// libcups and libxlsxwriter (and all they pull in) only when a spooler routine
// or a workbook needs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_session.h"
#include "support/temp_dir.h"

namespace {

// The lines ldd prints for the program, one a library; the sanitizer runtimes
// of an instrumented build are left out.
std::vector<std::string> libraries() {
    std::vector<std::string> out;
    FILE* p = ::popen("ldd " PELVERIN_BINARY, "r");
    if (p == nullptr) return out;
    char line[1024];
    while (std::fgets(line, sizeof line, p) != nullptr) {
        std::string l(line);
        if (l.find("san.so") != std::string::npos) continue;
        out.push_back(l);
    }
    ::pclose(p);
    return out;
}

TEST(ProgramLibraries, AtMostTenAndNoneOfCursesCupsAndXlsxwriter) {
    const auto libs = libraries();
    ASSERT_FALSE(libs.empty()) << "ldd gave nothing for " PELVERIN_BINARY;
    std::string all;
    for (const auto& l : libs) all += l;
    EXPECT_LE(libs.size(), 10u) << all;
    EXPECT_NE(all.find("libc.so"), std::string::npos) << all;
    for (const char* name : {"libncurses", "libtinfo", "libcups", "libxlsxwriter"})
        EXPECT_EQ(all.find(name), std::string::npos) << name << " in\n" << all;
}

// What the dynamic loader loads for one run of the program, at the start and
// by dlopen (its LD_DEBUG=libs report).
std::string loaded_by(const std::string& args, const std::string& input = "") {
    testing_support::TempDir dir("pelverin-e2e");
    const auto report = dir.path() / "ld";
    const std::string cmd = "LD_DEBUG=libs LD_DEBUG_OUTPUT=" + report.string() + " " +
                            PELVERIN_BINARY + " " + args + " >/dev/null 2>&1 <" + input;
    [[maybe_unused]] const int status = std::system(cmd.c_str());
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (line.find("file=") != std::string::npos) all += line + "\n";
    }
    return all;
}

// An answer of the command line, its help, a refused line and a run without a
// terminal load no curses library: only the screens draw with it.
TEST(ProgramLibraries, AnAnswerWithoutTheScreensLoadsNoCursesLibrary) {
    testing_support::TempDir dir("pelverin-e2e");
    const auto loans = dir.path() / "loans.csv";
    std::ofstream(loans) << "amount,rate,term\n100000,8,360\n";
    const std::pair<const char*, std::string> runs[] = {
        {"payment --amount 100000 --rate 8 --term 360 --schedule", "/dev/null"},
        {"batch payment", loans.string()},
        {"payment --help", "/dev/null"},
        {"payment --amount x", "/dev/null"},
        {"", "/dev/null"},  // the screens asked for, no terminal to run in
    };
    for (const auto& [args, input] : runs) {
        SCOPED_TRACE(args);
        const std::string libs = loaded_by(args, input);
        EXPECT_NE(libs.find("libc.so"), std::string::npos) << "no loader report:\n" << libs;
        EXPECT_EQ(libs.find("libncurses"), std::string::npos) << libs;
        EXPECT_EQ(libs.find("libtinfo"), std::string::npos) << libs;
    }
}

// The shared objects a running process has mapped.
std::string mapped(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::string all, line;
    while (std::getline(in, line))
        if (line.find(".so") != std::string::npos) all += line.substr(line.rfind(' ') + 1) + "\n";
    return all;
}

TEST(ProgramLibraries, TheScreensAndTheSystemStatisticsOpenNeither) {
    testing_support::TempDir dir("pelverin-e2e");
    testing_support::PtyOptions opts;
    opts.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "ESCDELAY=25",
                "PELVERIN_LPT1=" + (dir.path() / "lpt1.out").string()};
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    testing_support::PtySession s(PELVERIN_BINARY, {}, opts);
    std::filesystem::current_path(here);
    ASSERT_TRUE(s.wait_for_text("Payment Information")) << s.screen_text();
    s.send("\x1b[21~");  // F10
    ASSERT_TRUE(s.wait_for_text("Press any key to continue")) << s.screen_text();
    const std::string libs = mapped(s.pid());
    EXPECT_NE(libs.find("libncursesw"), std::string::npos) << libs;
    EXPECT_EQ(libs.find("libcups"), std::string::npos) << libs;
    EXPECT_EQ(libs.find("libxlsxwriter"), std::string::npos) << libs;
}

}  // namespace
