// The libraries the program starts with: ncursesw and tinfo, libm and libc (and
// the shared C++ runtime, in a build that does not link it in); libcups and libxlsxwriter (and all they pull in) are opened
// only when a spooler routine or a workbook needs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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

TEST(ProgramLibraries, AtMostTenAndNeitherCupsNorXlsxwriter) {
    const auto libs = libraries();
    ASSERT_FALSE(libs.empty()) << "ldd gave nothing for " PELVERIN_BINARY;
    std::string all;
    for (const auto& l : libs) all += l;
    EXPECT_LE(libs.size(), 10u) << all;
    EXPECT_EQ(all.find("libcups"), std::string::npos) << all;
    EXPECT_EQ(all.find("libxlsxwriter"), std::string::npos) << all;
    EXPECT_NE(all.find("libncursesw"), std::string::npos) << all;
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
