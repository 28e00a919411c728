// `pelverin batch` as the real program on real descriptors: read errors of
// standard input and of a named input, standard output written straight to
// its descriptor, and the recipe for many machines with GNU parallel giving
// what one run gives.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

struct Shell {
    int status = -1;
    std::string out, err;
};

// Runs `script` in sh in `dir`, with $P the program; its output and status.
Shell sh(const fs::path& dir, const std::string& script) {
    const std::string line = "cd '" + dir.string() + "' && P='" + PELVERIN_BINARY + "' && (" +
                             script + ") >.out 2>.err";
    const int raw = std::system(("sh -c \"$(cat <<'EOS'\n" + line + "\nEOS\n)\"").c_str());
    Shell r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir / ".out");
    r.err = read_file(dir / ".err");
    return r;
}

TEST(BatchProgram, AnInputThatCannotBeReadIsNoEmptyInput) {
    testing_support::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    std::ofstream(dir.path() / "old.csv") << "kept\n";
    struct Case {
        const char* what;
        std::string script;
        std::string err;
    } cases[] = {
        {"standard input a folder", "$P batch payment -o old.csv < folder",
         "pelverin batch: cannot read standard input: Is a directory\n"},
        {"standard input closed", "$P batch payment -o old.csv <&-",
         "pelverin batch: cannot read standard input: Bad file descriptor\n"},
        {"a folder named", "$P batch payment --input folder -o old.csv",
         "pelverin batch: cannot read folder: Is a directory\n"},
        {"a file that is not there", "$P batch payment --input none.csv -o old.csv",
         "pelverin batch: cannot open none.csv: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Shell r = sh(dir.path(), c.script);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(read_file(dir.path() / "old.csv"), "kept\n");
    }
}

// Standard output is written to its descriptor straight, past the stream:
// whatever it is (a file, appended to, a pipe) and however many jobs write,
// it takes the bytes --output writes; one that takes none is said, with why.
TEST(BatchProgram, StandardOutputTakesWhatAFileTakes) {
    testing_support::TempDir dir;
    {
        std::ofstream loans(dir.path() / "loans.csv");
        loans << "amount,rate,term\n";
        for (int i = 0; i < 300; ++i) loans << 5000 + i * 977 << "," << 2 + i % 13 << ".5,360\n";
    }
    const std::string batch = "$P batch payment --schedule --input loans.csv ";
    ASSERT_EQ(sh(dir.path(), batch + "-o whole.csv").status, 0);
    const std::string whole = read_file(dir.path() / "whole.csv");
    ASSERT_GT(whole.size(), std::size_t{10} << 20);  // many slices of every job
    struct Case {
        const char* what;
        std::string script;
        std::string out;
    } cases[] = {
        {"a file, one job", batch + "> o.csv && cat o.csv", whole},
        {"a file, 8 jobs", batch + "--jobs 8 > o.csv && cat o.csv", whole},
        {"appended after a line", "echo first > a.csv && " + batch + "--jobs 3 >> a.csv && cat a.csv",
         "first\n" + whole},
        {"a pipe, 8 jobs", batch + "--jobs 8 | cat", whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Shell r = sh(dir.path(), c.script);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out == c.out) << r.out.size() << " bytes against " << c.out.size();
    }
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    for (const std::string jobs : {"", "--jobs 4 "}) {
        const Shell full = sh(dir.path(), batch + jobs + "> /dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "pelverin batch: cannot write to standard output: No space left on device\n");
    }
    // A few bytes, too, give the reason, not only the end of the buffer.
    const Shell short_one = sh(dir.path(), "$P batch payment --input loans.csv > /dev/full");
    EXPECT_EQ(short_one.status, 1);
    EXPECT_EQ(short_one.err, "pelverin batch: cannot write to standard output: No space left on device\n");
}

// The README's recipe: GNU parallel hands each job a block of the input with
// its header (--pipe --header :) and keeps their order (--keep-order), on
// this machine and through --sshlogin (":" is this machine); with --id each
// loan keeps its key, and the parts joined are the output of one run.
TEST(BatchProgram, GnuParallelGivesWhatOneRunGives) {
    testing_support::TempDir dir;
    {
        std::ofstream loans(dir.path() / "loans.csv");
        loans << "id,amount,rate,term,first\n";
        for (int i = 0; i < 400; ++i)
            loans << "loan-" << i * 7 % 1000 << "," << 1000 + i * 373 << "," << 3 + i % 11 << "."
                  << i % 100 << "," << 6 + i % 355 << ",0" << 1 + i % 9 << "/01/2026\n";
    }
    const Shell one = sh(dir.path(), "$P batch payment --schedule --id id --input loans.csv");
    ASSERT_EQ(one.status, 0) << one.err;
    const Shell one_json =
        sh(dir.path(), "$P batch payment --schedule --id id --format json --input loans.csv");
    ASSERT_EQ(one_json.status, 0) << one_json.err;
    ASSERT_EQ(std::system("parallel --version >/dev/null 2>&1"), 0)
        << "GNU parallel is not installed (scripts/deps.sh --test installs it)";
    // Every job writes its header row: all but the first are dropped.
    const std::string join_csv = " | awk 'NR == 1 { h = $0 } NR == 1 || $0 != h'";
    for (const std::string where : {"-j 4", "--sshlogin 3/:"}) {
        SCOPED_TRACE(where);
        const std::string parallel =
            "parallel --will-cite --pipe --header : --keep-order -N 37 " + where + " ";
        const Shell csv = sh(dir.path(), parallel + "$P batch payment --schedule --id id < loans.csv" +
                                             join_csv);
        EXPECT_EQ(csv.status, 0) << csv.err;
        EXPECT_TRUE(csv.out == one.out) << csv.out.size() << " bytes against " << one.out.size();
        const Shell json = sh(dir.path(), parallel +
                                              "$P batch payment --schedule --id id --format json "
                                              "< loans.csv");
        EXPECT_EQ(json.status, 0) << json.err;
        EXPECT_TRUE(json.out == one_json.out) << json.out.size() << " bytes against "
                                              << one_json.out.size();
    }
}

}  // namespace
