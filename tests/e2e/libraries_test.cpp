// The libraries the program starts with: the C++ runtime, ncursesw and tinfo,
// libm and libc; libcups and libxlsxwriter (and all they pull in) are opened
// only when a spooler routine or a workbook needs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

}  // namespace
