// The layers of the source tree: each folder under src/ includes only from the
// folders below it, so the arrows between layers point one way. A new folder
// gets its line here, saying what it stands on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> layers{
        {"values", {}},
        {"screen", {"values"}},
        {"screen/terminal", {"values", "screen"}},
        {"platform", {"values"}},
        {"platform/pc", {"values", "platform"}},
        {"shell", {"values", "screen", "platform", "platform/pc"}},
        {"loan/math", {"values"}},
        {"output/writers", {"values", "platform", "platform/pc"}},
        {"output", {"values", "screen", "platform", "shell", "output/writers"}},
        {"calc",
         {"values", "screen", "platform", "shell", "loan/math", "output/writers", "output"}},
        {"loan",
         {"values", "screen", "platform", "shell", "loan/math", "output/writers", "output",
          "calc"}},
        {"analysis",
         {"values", "screen", "platform", "shell", "loan/math", "output/writers", "output",
          "calc"}},
        {"sysinfo", {"values", "screen", "platform", "platform/pc", "shell"}},
        {"cli", {"values", "platform", "loan/math", "output/writers"}},
        {"app",
         {"values", "screen", "platform", "platform/pc", "shell", "loan/math", "output/writers",
          "output", "calc", "loan", "analysis", "sysinfo", "cli"}},
    };
    return layers;
}

// The folder of a project include ("screen/terminal/key_decode.h" is in
// "screen/terminal"), or "" for a file of no known folder.
std::string folder_of(const std::string& include) {
    std::string best;
    for (const auto& [folder, _] : allowed())
        if (include.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    return best;
}

TEST(Layers, NoFileIncludesAFolderAboveItsOwnLayer) {
    const fs::path src = fs::path(PELVERIN_SOURCE_DIR) / "src";
    const std::regex include_line(R"(^\s*#\s*include\s+"([^"]+)\")");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        const std::string own = fs::relative(entry.path().parent_path(), src).generic_string();
        ASSERT_TRUE(allowed().count(own)) << "src/" << own << " has no layer in this test";
        const auto& may = allowed().at(own);
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include_line)) continue;
            const std::string target = folder_of(m[1]);
            if (target.empty() || target == own) continue;
            EXPECT_TRUE(may.count(target))
                << fs::relative(entry.path(), src).generic_string() << ":" << number << " includes "
                << m[1] << " from a layer above its own (" << own << ")";
        }
    }
    EXPECT_GT(files, 50);
}

}  // namespace
