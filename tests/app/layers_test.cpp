// The layers of the source tree. Each folder under src/ is one library, and
// its links in CMakeLists.txt say which layers it stands on; CMake writes them
// to layers.txt, and before a library is built cmake/check_layer.cmake reads
// every include of its folder against them (see CMakeLists.txt). This test
// reads the same file: the links form no cycle (CMake itself allows one between
// static libraries), and it runs the build's check over small trees of its own
// to see that each kind of include outside the links is refused, with a
// message that names the right direction.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;
using testing_support::TempDir;
using testing_support::write_file;

// The layers file: for each layer the layers it links, PUBLIC or PRIVATE.
Graph read_layers(const fs::path& file) {
    Graph graph;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, kind, link;
        if (!(words >> name) || name[0] == '#') continue;
        graph[name];
        if (words >> kind)
            while (words >> link) graph[name].insert(link);
    }
    return graph;
}

// A cycle in a graph of folders, as "a -> b -> a", or "" when there is none.
std::string find_cycle(const Graph& graph) {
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

struct Checked {
    int status = -1;                  // the script's exit status
    std::vector<std::string> errors;  // its "file:line: error: ..." lines
    std::string output;
};

// Runs the build's include check over every file of `folder` as layer `layer`.
Checked run_check(const std::string& layer, const fs::path& layers_file, const fs::path& folder,
                  const std::string& extra = "") {
    std::string files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!files.empty()) files += ";";
        files += entry.path().string();
    }
    const std::string command = std::string("'") + PELVERIN_CMAKE_COMMAND + "' -DLAYER=" + layer +
                                " '-DLAYERS_FILE=" + layers_file.string() + "' '-DFILES=" + files +
                                "' -DSHOWN=src/" + layer + " " + extra + " -P '" +
                                PELVERIN_SOURCE_DIR + "/cmake/check_layer.cmake' 2>&1";
    Checked c;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return c;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
        c.output.append(buffer, n);
    const int status = ::pclose(p);
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(c.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find(": error: ") != std::string::npos) c.errors.push_back(line);
    return c;
}

TEST(Layers, EveryFolderUnderSrcIsALayerOfTheLinkGraph) {
    const Graph graph = read_layers(PELVERIN_LAYERS_FILE);
    std::set<std::string> folders, layers;
    for (const auto& entry : fs::directory_iterator(fs::path(PELVERIN_SOURCE_DIR) / "src"))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    for (const auto& [layer, links] : graph) {
        layers.insert(layer);
        for (const auto& link : links) EXPECT_TRUE(graph.count(link)) << layer << " links " << link;
    }
    EXPECT_EQ(layers, folders);
    // Two lines the program's shape rests on: the formulas stand on values alone,
    // and the screens of the loans do not reach down to the PC but through the shell.
    EXPECT_EQ(graph.at("formulas"), std::set<std::string>{"values"});
    EXPECT_FALSE(graph.at("loan").count("pc"));
}

TEST(Layers, TheLinkGraphHasNoCycle) {
    EXPECT_EQ(find_cycle(read_layers(PELVERIN_LAYERS_FILE)), "");
}

TEST(Layers, TheCycleFinderFindsACycle) {
    const Graph graph{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(find_cycle(graph), "a -> b -> c -> a");
    EXPECT_EQ(find_cycle({{"a", {"b"}}, {"b", {}}}), "");
}

// The build's check over a small graph of its own: top stands on mid (PUBLIC)
// and side (PRIVATE), mid and side on base; other stands on nothing.
TEST(Layers, TheBuildRefusesEveryIncludeTheLinksDoNotAllow) {
    const TempDir root("layers_test");
    const fs::path layers = root / "layers.txt";
    write_file(layers,
               "# a graph of the test's own\n"
               "top\ntop PUBLIC mid\ntop PRIVATE side\n"
               "mid\nmid PUBLIC base\n"
               "side\nside PUBLIC base\n"
               "base\nother\n");
    // top's own header hands mid on, as its PUBLIC link says.
    const std::string top_header = "#pragma once\n#include \"mid/m.h\"\n";
    struct Case {
        const char* name;
        const char* layer;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> faults;  // a piece of each error, in order; none: it passes
    };
    const std::vector<Case> cases{
        {"what the links allow",
         "top",
         {{"top.h", top_header},
          {"a.cpp",
           "#include <vector>\n#include \"top/top.h\"\n#include <mid/m.h>\n"
           "#include \"side/s.h\"\n#include \"top.h\"\n#include <sys/stat.h>\n"}},
         {}},
        {"a relative include that climbs out",
         "top",
         {{"top.h", top_header}, {"a.cpp", "#include \"../mid/m.h\"\n"}},
         {"src/top/a.cpp:1: error: #include \"../mid/m.h\" climbs out of the folder of top"}},
        {"a climbing path spelt otherwise",
         "top",
         {{"top.h", top_header}, {"a.cpp", "\n  #  include <sub/../../mid/m.h>\n"}},
         {"src/top/a.cpp:2: error: #include \"sub/../../mid/m.h\" climbs out"}},
        {"a layer below, reached only through another",
         "top",
         {{"top.h", top_header}, {"a.cpp", "#include \"base/b.h\"\n"}},
         {"includes base/b.h, but pelverin_top does not link pelverin_base (top reaches it "
          "only through other layers (top -> mid -> base))"}},
        {"a layer above",
         "base",
         {{"a.cpp", "#include \"top/t.h\"\n"}},
         {"includes top/t.h, but top stands above base (top -> mid -> base)"}},
        {"a layer beside",
         "other",
         {{"a.h", "#include <side/s.h>\n"}},
         {"pelverin_other does not link pelverin_side (other does not stand on side at all)"}},
        {"a header's include of a PRIVATE link",
         "top",
         {{"top.h", top_header}, {"b.h", "#include \"side/s.h\"\n"}},
         {"src/top/b.h:1: error: the header includes side/s.h, so pelverin_top hands "
          "pelverin_side on to its users: link it PUBLIC"}},
        {"a PUBLIC link that no header needs",
         "top",
         {{"a.cpp", "#include \"mid/m.h\"\n"}},
         {"pelverin_top links pelverin_mid PUBLIC, but no header of top includes mid: link it "
          "PRIVATE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder("layer_folder");
        for (const auto& [name, text] : c.files) write_file(folder / name, text);
        const fs::path stamp = root / "checked";
        fs::remove(stamp);
        const Checked got = run_check(c.layer, layers, folder.path(), "-DSTAMP=" + stamp.string());
        EXPECT_EQ(got.status != 0, !c.faults.empty()) << got.output;
        EXPECT_EQ(fs::exists(stamp), c.faults.empty()) << got.output;
        ASSERT_EQ(got.errors.size(), c.faults.size()) << got.output;
        for (std::size_t i = 0; i < c.faults.size(); ++i)
            EXPECT_NE(got.errors[i].find(c.faults[i]), std::string::npos) << got.errors[i];
    }
}

// Code outside the libraries (the program's main(), the test support) names
// the layers it may include itself.
TEST(Layers, CodeOutsideTheLibrariesIncludesTheLayersItNames) {
    const TempDir root("layers_test");
    write_file(root / "layers.txt", "top\ntop PUBLIC mid\nmid\n");
    const TempDir folder("layer_folder");
    write_file(folder / "main.cpp", "#include \"top/t.h\"\n#include \"mid/m.h\"\n");
    const Checked got = run_check("main", root / "layers.txt", folder.path(), "-DLINKS=top");
    EXPECT_NE(got.status, 0);
    ASSERT_EQ(got.errors.size(), 1u) << got.output;
    EXPECT_NE(got.errors[0].find("main.cpp:2: error: includes mid/m.h, but pelverin_main does not "
                                 "link pelverin_mid (main reaches it only through other layers "
                                 "(main -> top -> mid))"),
              std::string::npos)
        << got.errors[0];
}

// The loan screens with one include of the PC's BIOS routines, against the
// program's own links: the PC lies below the screens, reached through the shell.
TEST(Layers, TheLoanScreensCannotIncludeThePcBelowTheShell) {
    const TempDir folder("layer_folder");
    const fs::path loan = fs::path(PELVERIN_SOURCE_DIR) / "src" / "loan";
    for (const auto& entry : fs::directory_iterator(loan))
        fs::copy_file(entry.path(), folder / entry.path().filename().string());
    const fs::path balance = folder / "balance.cpp";
    write_file(balance, "#include \"pc/bios.h\"\n" + testing_support::read_file(balance));
    const Checked got = run_check("loan", PELVERIN_LAYERS_FILE, folder.path());
    EXPECT_NE(got.status, 0);
    ASSERT_EQ(got.errors.size(), 1u) << got.output;
    EXPECT_NE(got.errors[0].find("src/loan/balance.cpp:1: error: includes pc/bios.h, but "
                                 "pelverin_loan does not link pelverin_pc"),
              std::string::npos)
        << got.errors[0];
    EXPECT_NE(got.errors[0].find("(loan -> shell -> pc)"), std::string::npos) << got.errors[0];
    EXPECT_EQ(got.errors[0].find("above"), std::string::npos) << got.errors[0];
    // Without that include the same folder passes.
    fs::copy_file(loan / "balance.cpp", balance, fs::copy_options::overwrite_existing);
    EXPECT_EQ(run_check("loan", PELVERIN_LAYERS_FILE, folder.path()).status, 0);
}

}  // namespace
