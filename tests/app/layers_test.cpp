// The layers of the source tree. Each folder under src/ is one library whose
// include root exposes that folder alone, so the compiler already refuses an
// angled or quoted include of a library the folder does not link. This test
// holds the rest: it reads every include (quoted, angled, relative) of every
// source and header under src/, app/ and tests/support, refuses relative
// includes that leave their folder, checks each include against the layers
// the folder stands on, and fails on a cycle between folders. A new folder
// gets its line here, saying what it stands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Layers = std::map<std::string, std::set<std::string>>;

// What each folder may include besides itself. The lists are complete (not
// transitive), so that a reader sees a folder's whole footing in its line.
const Layers& allowed() {
    static const Layers layers{
        {"values", {}},
        {"screen", {"values"}},
        {"terminal", {"values", "screen", "platform"}},
        {"platform", {"values"}},
        {"pc", {"values", "platform"}},
        {"spooler", {"values", "platform", "pc"}},
        {"shell", {"values", "screen", "platform", "pc"}},
        {"formulas", {"values"}},
        {"writers", {"values", "platform"}},
        {"output", {"values", "screen", "platform", "shell", "writers"}},
        {"calc", {"values", "screen", "platform", "shell", "formulas", "writers", "output"}},
        {"loan",
         {"values", "screen", "platform", "shell", "formulas", "writers", "output", "calc"}},
        {"analysis",
         {"values", "screen", "platform", "shell", "formulas", "writers", "output", "calc"}},
        {"sysinfo", {"values", "screen", "platform", "pc", "shell"}},
        {"cli", {"values", "platform", "formulas", "writers"}},
        {"app",
         {"values", "screen", "platform", "pc", "shell", "formulas", "writers", "output", "calc",
          "loan", "analysis", "sysinfo", "cli"}},
    };
    return layers;
}

// The program's main() and the test support stand above every layer of src/;
// they are read for relative includes and unknown folders all the same.
std::set<std::string> everything() {
    std::set<std::string> all;
    for (const auto& [folder, _] : allowed()) all.insert(folder);
    return all;
}

bool is_source(const fs::path& path) {
    static const std::set<std::string> kinds{".h", ".hh", ".hpp", ".hxx", ".inc", ".inl", ".ipp",
                                             ".c", ".cc", ".cpp", ".cxx", ".tcc"};
    return kinds.count(path.extension().string()) != 0;
}

struct Include {
    std::string file;  // as read, for messages
    int line = 0;
    std::string target;
};

// Every #include of a file, quoted or angled.
std::vector<Include> includes_of(const fs::path& path, const std::string& shown) {
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> found;
    std::ifstream in(path);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::smatch m;
        if (std::regex_search(text, m, include_line)) found.push_back({shown, number, m[2]});
    }
    return found;
}

// The layer folder an include names: its first path component when that is a
// layer ("calc/panel.h" is in "calc"), else "".
std::string layer_of(const std::string& include) {
    const auto slash = include.find('/');
    if (slash == std::string::npos) return "";
    const std::string first = include.substr(0, slash);
    return allowed().count(first) ? first : "";
}

struct Finding {
    std::vector<std::string> faults;
    std::map<std::string, std::set<std::string>> graph;  // folder -> folders it includes
};

// Checks one tree of files whose folder (for src/) or fixed footing decides
// what they may include.
void check_tree(const fs::path& root, const std::string& shown_root,
                const std::function<std::string(const fs::path&)>& own_folder,
                const std::function<std::set<std::string>(const std::string&)>& may,
                Finding& finding, int& files) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !is_source(entry.path())) continue;
        ++files;
        const std::string shown =
            shown_root + "/" + fs::relative(entry.path(), root).generic_string();
        const std::string own = own_folder(entry.path());
        if (own == "?") {
            finding.faults.push_back(shown + " lies in a folder that has no layer in this test");
            continue;
        }
        const auto footing = may(own);
        for (const auto& inc : includes_of(entry.path(), shown)) {
            const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes " +
                                      inc.target;
            if (inc.target.find("..") != std::string::npos) {
                finding.faults.push_back(where + ": a relative include that leaves its folder");
                continue;
            }
            const std::string target = layer_of(inc.target);
            if (target.empty() || target == own) continue;
            finding.graph[own].insert(target);
            if (!footing.count(target))
                finding.faults.push_back(where + " from a layer above its own (" + own + ")");
        }
    }
}

Finding read_tree() {
    Finding finding;
    int files = 0;
    const fs::path source = PELVERIN_SOURCE_DIR;
    const fs::path src = source / "src";
    check_tree(
        src, "src",
        [&](const fs::path& file) {
            const auto rel = fs::relative(file.parent_path(), src).generic_string();
            // Every library is one folder directly under src/.
            return allowed().count(rel) ? rel : std::string("?");
        },
        [](const std::string& own) { return allowed().at(own); }, finding, files);
    check_tree(
        source / "app", "app", [](const fs::path&) { return std::string("main"); },
        [](const std::string&) { return everything(); }, finding, files);
    check_tree(
        source / "tests" / "support", "tests/support",
        [](const fs::path& file) {
            // The pseudo-terminal session stands on the screen layer alone.
            return file.stem() == "pty_session" ? std::string("pty") : std::string("support");
        },
        [](const std::string& own) {
            return own == "pty" ? std::set<std::string>{"values", "screen"} : everything();
        },
        finding, files);
    EXPECT_GT(files, 100);
    return finding;
}

// A cycle in a graph of folders, as "a -> b -> a", or "" when there is none.
std::string find_cycle(const std::map<std::string, std::set<std::string>>& graph) {
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        if (const auto it = graph.find(node); it != graph.end())
            for (const auto& next : it->second) {
                if (state[next] == 1) {
                    auto from = std::find(path.begin(), path.end(), next);
                    for (; from != path.end(); ++from) cycle += *from + " -> ";
                    cycle += next;
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        path.pop_back();
        state[node] = 2;
        return false;
    };
    for (const auto& [node, _] : graph)
        if (state[node] == 0 && visit(node)) return cycle;
    return "";
}

TEST(Layers, NoFileIncludesAFolderAboveItsOwnLayer) {
    const auto finding = read_tree();
    for (const auto& fault : finding.faults) ADD_FAILURE() << fault;
}

TEST(Layers, NeitherTheLayersNorTheIncludesFormACycle) {
    EXPECT_EQ(find_cycle(allowed()), "");
    EXPECT_EQ(find_cycle(read_tree().graph), "");
}

TEST(Layers, TheCycleFinderFindsACycle) {
    const std::map<std::string, std::set<std::string>> graph{
        {"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(find_cycle(graph), "a -> b -> c -> a");
    EXPECT_EQ(find_cycle({{"a", {"b"}}, {"b", {}}}), "");
}

TEST(Layers, EveryFormOfAnUpwardIncludeIsCaught) {
    // A scratch tree with one upward include of each form.
    using testing_support::write_file;
    const testing_support::TempDir root("layers_test");
    fs::create_directories(root / "values");
    write_file(root / "values/a.cpp", "#include \"calc/panel.h\"\n");
    write_file(root / "values/b.hpp", "#include <calc/panel.h>\n");
    write_file(root / "values/c.cc", "  #  include \"../calc/panel.h\"\n");
    write_file(root / "values/d.h", "#include <vector>\n#include \"values/date.h\"\n");
    Finding finding;
    int files = 0;
    check_tree(
        root.path(), "src", [](const fs::path&) { return std::string("values"); },
        [](const std::string& own) { return allowed().at(own); }, finding, files);
    EXPECT_EQ(files, 4);
    ASSERT_EQ(finding.faults.size(), 3u);
    std::set<std::string> faulty;
    for (const auto& f : finding.faults) faulty.insert(f.substr(0, f.find(':')));
    EXPECT_EQ(faulty, (std::set<std::string>{"src/values/a.cpp", "src/values/b.hpp",
                                              "src/values/c.cc"}));
}

}  // namespace
