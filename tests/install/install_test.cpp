// The program as a user installs it: the manual page, `make install` under a
// prefix and `make uninstall`, and the Debian package (built once by
// `make deb` before these tests) unpacked into a scratch root, each run from
// there in a pseudo-terminal, away from the sources and the build tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/dbf_fixture.h"
#include "support/main_menu_layout.h"
#include "support/pty_session.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::read_file;
using testing_support::TempDir;

const fs::path kSource = PELVERIN_SOURCE_DIR;
const fs::path kBuild = PELVERIN_BUILD_DIR;
const fs::path kDeb = PELVERIN_DEB_FILE;
const std::string kF5 = "\x1b[15~", kEsc = "\x1b";

// Wraps a path in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What a command left behind; code is -1 when the shell did not exit normally, such as after a
// signal.
struct Ran {
    int code = -1;
    std::string out, err;
};

// Runs `command` through the shell, no standard input, and keeps what it wrote.
Ran sh(const std::string& command) {
    TempDir dir("pelverin-install-run");
    // The parentheses make the redirections cover the whole command, also one with several parts,
    // and /dev/null keeps a program from waiting for input.
    const std::string full =
        "( " + command + " ) </dev/null >" + quoted(dir / "out") + " 2>" + quoted(dir / "err");
    const int status = std::system(full.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir / "out"),
            read_file(dir / "err")};
}

// The Makefile, from inside a test run that may itself be under make.
Ran make(const std::string& arguments) {
    // An outer make passes its flags and job slots down through these variables, so they are
    // removed. The arguments go to the shell as they are; callers quote the paths in them.
    return sh("env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C " + quoted(kSource) +
              " BUILD=" + quoted(kBuild) + " " + arguments);
}

// The manual page as man shows it, plain text at 80 columns.
std::string rendered(const fs::path& page) {
    const Ran man = sh("MANWIDTH=80 man --warnings -l " + quoted(page));
    // Warnings go to standard error while the exit code can still be 0, so both are checked. These
    // are EXPECTs because a fatal assertion needs a function that returns void.
    EXPECT_EQ(man.code, 0) << man.err;
    EXPECT_EQ(man.err, "") << page;
    return man.out;
}

// Every regular file under `root`, relative to it.
std::set<std::string> files_under(const fs::path& root) {
    std::set<std::string> out;
    std::error_code ec;
    // With an error code in place of exceptions, a missing root gives the end iterator at once, so
    // the result is an empty set. Folders are not listed: an empty set can still mean empty
    // folders left behind.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) out.insert(fs::relative(it->path(), root).string());
    }
    return out;
}

std::unique_ptr<PtySession> start(const fs::path& binary, const fs::path& workdir,
                                  std::vector<std::string> env) {
    PtyOptions opts;
    opts.env = {"TERM=xterm-256color",
                "LC_ALL=C.UTF-8",
                "NO_COLOR",
                "ESCDELAY=25",
                "PELVERIN_DATA",
                "PELVERIN_LPT1=" + (workdir / "lpt1.out").string()};
    opts.env.insert(opts.env.end(), env.begin(), env.end());
    const fs::path here = fs::current_path();
    // The session is created while the test process itself is in workdir, so that the program
    // starts there, and the old folder is restored after. A relative binary would be looked up
    // from workdir, so the path should be absolute.
    fs::current_path(workdir);
    auto s = std::make_unique<PtySession>(binary.string(), std::vector<std::string>{}, opts);
    fs::current_path(here);
    return s;
}

// The main menu's item texts as the program shows them.
std::vector<std::string> menu_items(const PtySession& s) {
    std::vector<std::string> items;
    const auto& m = testing_support::main_menu();
    for (int row : m.rows()) {
        std::string text = s.text(row, m.col, m.width);
        // A blank row gives an empty item: erase(0, npos) clears the text, and on the empty text
        // npos + 1 wraps to 0, so the second erase stays in range.
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        items.push_back(text);
    }
    return items;
}

// Starts an installed program in an empty folder, checks that the manual page
// names every item of its main menu, opens the printer list with F5 and
// returns the list's text; the program then ends with Esc, Esc.
std::string printer_list_of(const fs::path& binary, const std::string& manual,
                            std::vector<std::string> env = {}) {
    TempDir work("pelverin-install-work");
    auto s = start(binary, work.path(), std::move(env));
    EXPECT_TRUE(s->wait_for_text("Payment Information")) << s->screen_text();
    s->pump();
    for (const auto& item : menu_items(*s))
        EXPECT_NE(manual.find(item), std::string::npos) << "menu item \"" << item << "\"";
    s->send(kF5);
    // Either the list's title or a message that names the table file ends the wait, as one caller
    // expects the file to be missing. The result is not checked here: each caller looks for its
    // own text in the list.
    s->pump_until([&] {
        const std::string screen = s->screen_text();
        return screen.find("Printer Choices") != std::string::npos ||
               screen.find("PRCODES.DBF") != std::string::npos;
    });
    s->pump();
    const std::string list = s->screen_text();
    s->send(kEsc);
    // The second Esc has to reach the main menu, so it waits until the list or message is gone;
    // sent at once, it could arrive while that is still open.
    EXPECT_TRUE(s->pump_until([&] {
        return s->screen_text().find("Printer Choices") == std::string::npos &&
               s->screen_text().find("PRCODES.DBF") == std::string::npos;
    })) << s->screen_text();
    s->send(kEsc);
    const auto status = s->wait_exit();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(files_under(work.path()), std::set<std::string>{}) << "written in the working folder";
    return list;
}

// Puts a printer table of two models in place of the installed one, so that
// the list shows which table the program read (the build tree has its own).
void replace_table(const fs::path& data) {
    // Only PRCODES.DBF is rewritten. PRCODES.NTX stays as installed, so the program meets an index
    // that was built for another table and still has to list these two models.
    testing_support::write_file(
        data / "PRCODES.DBF",
        testing_support::dbf_bytes(
            {{"PR_NAME", 'C', 25}, {"PR_COMPR", 'C', 40}, {"PR_SETUP", 'C', 40}},
            {{{"Zeta Installed Printer", "\x0F", "\x12"}}, {{"Alpha Installed Printer", "", ""}}}));
}

// The shipped table holds models with the name the last line looks for; finding none shows that
// the list came from the replaced table alone.
void expect_replaced_models(const std::string& list) {
    EXPECT_NE(list.find("Alpha Installed Printer"), std::string::npos) << list;
    EXPECT_NE(list.find("Zeta Installed Printer"), std::string::npos) << list;
    EXPECT_EQ(list.find("Epson"), std::string::npos) << list;
}

// The names of the shipped printer models, the first few in name order.
void expect_shipped_models(const std::string& list) {
    EXPECT_NE(list.find("Printer Choices"), std::string::npos) << list;
    for (const char* model : {"Epson FX-80/FX-86e", "HP DeskJet 500", "IBM Proprinter II/III"})
        EXPECT_NE(list.find(model), std::string::npos) << model << "\n" << list;
}

TEST(ManualPage, GroffAndManFindNothingToWarnAboutAndEverySectionIsThere) {
    const Ran groff = sh("groff -ww -man -z " + quoted(kSource / "doc/pelverin.1"));
    EXPECT_EQ(groff.code, 0);
    EXPECT_EQ(groff.err, "");
    const std::string page = rendered(kSource / "doc/pelverin.1");
    // A heading has to stand alone at the left margin, which the newlines on both sides ask for;
    // the same word inside a paragraph does not count.
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "ENVIRONMENT",
                                "FILES", "EXIT STATUS", "EXAMPLES"})
        EXPECT_NE(page.find("\n" + std::string(section) + "\n"), std::string::npos) << section;
    EXPECT_NE(page.find("pelverin - interactive text-mode loan calculator"), std::string::npos);
    // Seven spaces are the indent of the page's body, and the space after the key keeps F10 from
    // passing for F1.
    for (const char* key : {"F1", "F2", "F5", "F10"})
        EXPECT_NE(page.find("\n       " + std::string(key) + " "), std::string::npos) << key;
}

TEST(ManualPage, DescribesEveryOptionAndVariableTheHelpTextNames) {
    const Ran help = sh(quoted(PELVERIN_BINARY) + " --help");
    ASSERT_EQ(help.code, 0);
    const std::string page = rendered(kSource / "doc/pelverin.1");
    // The options are sought only ahead of KEYS and the variables only between ENVIRONMENT and
    // FILES, so the sections must keep that order; without an ENVIRONMENT heading substr() would
    // throw.
    const std::string options = page.substr(0, page.find("\nKEYS\n"));
    const std::string environment = page.substr(
        page.find("\nENVIRONMENT\n"), page.find("\nFILES\n") - page.find("\nENVIRONMENT\n"));

    // The options are those of the usage lines, the help text's first paragraph.
    const std::string usage = help.out.substr(0, help.out.find("\n\n"));
    // The option has to follow the start, white space, [ or |, so the hyphen in text-mode does not
    // count. A usage such as [-h|--help] gives -h, then --help, in group 2.
    const std::regex option(R"((^|[\s\[|])(--?[a-z][a-z-]*))");
    int options_seen = 0;
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) {
        ++options_seen;
        EXPECT_NE(options.find((*it)[2].str()), std::string::npos) << (*it)[2];
    }
    // The floor keeps the test from passing when the pattern matches nothing and the loop never
    // runs.
    EXPECT_GE(options_seen, 2);
    const std::regex variable(R"(\n  ([A-Z][A-Z0-9_]+)  )");
    int variables_seen = 0;
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), variable), end; it != end;
         ++it) {
        ++variables_seen;
        EXPECT_NE(environment.find("\n       " + (*it)[1].str()), std::string::npos) << (*it)[1];
    }
    EXPECT_GE(variables_seen, 3);
}

// Every value of the printer setting, as the manual page lists them.
TEST(ManualPage, NamesEveryKindOfPrinterDestination) {
    const std::string page = rendered(kSource / "doc/pelverin.1");
    // Each phrase is looked for within one line at 80 columns, so rewording the page can fail this
    // just by moving a line break into a phrase.
    for (const char* value : {"path of a device", "path of a plain file", "|command arguments",
                              "unset or empty", "lp -o raw", "/dev/lp0"})
        EXPECT_NE(page.find(value), std::string::npos) << value;
}

TEST(DebianPackage, LintianFindsNoErrorOrWarning) {
    ASSERT_TRUE(fs::exists(kDeb)) << kDeb;
    const Ran lintian = sh("lintian --fail-on error,warning " + quoted(kDeb));
    EXPECT_EQ(lintian.code, 0) << lintian.out << lintian.err;
    EXPECT_EQ(lintian.out.find("E: "), std::string::npos) << lintian.out;
    EXPECT_EQ(lintian.out.find("W: "), std::string::npos) << lintian.out;
}

TEST(DebianPackage, DependsOnTheCursesRuntimeAndRecommendsWhatItOpensWhenNeeded) {
    const Ran fields = sh("dpkg-deb -f " + quoted(kDeb) + " Package Version Depends Recommends");
    ASSERT_EQ(fields.code, 0) << fields.err;
    std::map<std::string, std::string> f;
    // dpkg-deb prints one "Name: value" line per field, and the dot stops at the line's end. A
    // field the package lacks reads as an empty string from the map, which fails the checks for
    // its contents.
    const std::regex line(R"(([A-Za-z-]+): (.*))");
    for (std::sregex_iterator it(fields.out.begin(), fields.out.end(), line), end; it != end; ++it)
        f[(*it)[1]] = (*it)[2];
    EXPECT_EQ(f["Package"], "pelverin");
    // 2.1 is the program's release, which --version also shows, and 1 the package revision; a new
    // release changes both tests.
    EXPECT_EQ(f["Version"], "2.1-1");
    EXPECT_NE(f["Depends"].find("libncursesw6"), std::string::npos) << f["Depends"];
    EXPECT_NE(f["Depends"].find("libc6"), std::string::npos) << f["Depends"];
    // Opened only when the spooler routines or a workbook need them.
    EXPECT_EQ(f["Recommends"], "cups-client, libxlsxwriter4");
    EXPECT_EQ(f["Depends"].find("libcups"), std::string::npos) << f["Depends"];
    EXPECT_EQ(f["Depends"].find("libxlsxwriter"), std::string::npos) << f["Depends"];
}

// The package unpacked with dpkg -x into a scratch root.
struct Unpacked : TempDir {
    Unpacked() : TempDir("pelverin-deb-root") {
        // dpkg -x only extracts the files: no package is registered and no maintainer script runs,
        // so root rights are not needed.
        const Ran x = sh("dpkg -x " + quoted(kDeb) + " " + quoted(path()));
        EXPECT_EQ(x.code, 0) << x.err;
    }
    fs::path binary() const { return path() / "usr/bin/pelverin"; }
};

TEST(DebianPackage, HoldsTheProgramItsDataTheManualAndTheDocumentation) {
    Unpacked root;
    // The sets are compared whole, so an extra file fails as well as a missing one; each newly
    // installed file has to be listed here.
    EXPECT_EQ(
        files_under(root.path()),
        (std::set<std::string>{
            "usr/bin/pelverin", "usr/share/pelverin/PRCODES.DBF", "usr/share/pelverin/PRCODES.NTX",
            "usr/share/man/man1/pelverin.1.gz", "usr/share/doc/pelverin/README.md",
            "usr/share/doc/pelverin/copyright", "usr/share/doc/pelverin/changelog.Debian.gz",
            "usr/share/lintian/overrides/pelverin",
            "usr/share/bash-completion/completions/pelverin",
            "usr/share/zsh/vendor-completions/_pelverin",
            "usr/share/fish/vendor_completions.d/pelverin.fish"}));
    struct stat st {};
    ASSERT_EQ(::stat(root.binary().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(read_file(root / "usr/share/pelverin/PRCODES.DBF"),
              read_file(kSource / "data/PRCODES.DBF"));
    // The installed page is the page of the sources.
    EXPECT_EQ(rendered(root / "usr/share/man/man1/pelverin.1.gz"),
              rendered(kSource / "doc/pelverin.1"));
}

TEST(DebianPackage, InstalledProgramAnswersVersionAndHelp) {
    Unpacked root;
    const Ran version = sh(quoted(root.binary()) + " --version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "Pelverin Rel. 2.1\n");
    const Ran help = sh(quoted(root.binary()) + " --help");
    EXPECT_EQ(help.code, 0);
    // rfind() from position 0 can match only at the start, so this asks for a prefix.
    EXPECT_EQ(help.out.rfind("Usage: pelverin", 0), 0u) << help.out;
    EXPECT_EQ(help.out, sh(quoted(PELVERIN_BINARY) + " --help").out);
}

TEST(DebianPackage, InstalledProgramReadsThePrinterTableOfItsOwnRoot) {
    Unpacked root;
    // With the shipped table in both places, reading the wrong one would go unnoticed; the
    // replaced models tell them apart.
    replace_table(root / "usr/share/pelverin");
    const std::string manual = rendered(root / "usr/share/man/man1/pelverin.1.gz");
    expect_replaced_models(printer_list_of(root.binary(), manual));
}

TEST(DebianPackage, InstalledProgramShowsTheShippedModelsAndWritesNothingInItsData) {
    Unpacked root;
    const fs::path data = root / "usr/share/pelverin";
    const auto before = files_under(data);
    // Names alone would not show an index rebuilt in place, so its bytes are kept for comparison
    // too.
    const std::string index = read_file(data / "PRCODES.NTX");
    const std::string manual = rendered(root / "usr/share/man/man1/pelverin.1.gz");
    expect_shipped_models(printer_list_of(root.binary(), manual));
    // The shipped index matched its table and was used as it is.
    EXPECT_EQ(files_under(data), before);
    EXPECT_EQ(read_file(data / "PRCODES.NTX"), index);
}

TEST(DebianPackage, PelverinDataStillNamesTheDataFolder) {
    Unpacked root;
    // An empty folder: if the program fell back to the data installed beside it, the list would
    // open and the expected message would be missing.
    TempDir elsewhere("pelverin-install-data");
    const std::string manual = rendered(root / "usr/share/man/man1/pelverin.1.gz");
    const std::string list =
        printer_list_of(root.binary(), manual, {"PELVERIN_DATA=" + elsewhere.path().string()});
    EXPECT_NE(list.find("PRCODES.DBF: file not found"), std::string::npos) << list;
}

TEST(MakeInstall, InstallsUnderPrefixAndDestdirRunsFromThereAndUninstalls) {
    TempDir dest("pelverin-destdir");
    // The record of installed files lies outside stage, so that it does not show up among the
    // files counted there.
    const fs::path list = dest / "installed.txt";
    const std::string where =
        "DESTDIR=" + quoted(dest / "stage") + " INSTALLED=" + quoted(list) + " JOBS=6";
    const Ran install = make("install PREFIX=/opt/pelverin " + where);
    ASSERT_EQ(install.code, 0) << install.out << install.err;
    const fs::path prefix = dest / "stage/opt/pelverin";
    EXPECT_EQ(files_under(prefix),
              (std::set<std::string>{"bin/pelverin", "share/pelverin/PRCODES.DBF",
                                     "share/pelverin/PRCODES.NTX", "share/man/man1/pelverin.1.gz",
                                     "share/doc/pelverin/README.md", "share/doc/pelverin/copyright",
                                     "share/doc/pelverin/changelog.Debian.gz",
                                     "share/bash-completion/completions/pelverin",
                                     "share/zsh/site-functions/_pelverin",
                                     "share/fish/vendor_completions.d/pelverin.fish"}));
    // `man pelverin` finds the page in the prefix's manual folder.
    const Ran man = sh("man -M " + quoted(prefix / "share/man") + " -w pelverin");
    EXPECT_EQ(man.out, (prefix / "share/man/man1/pelverin.1.gz").string() + "\n") << man.err;

    // Run from there, it reads the table installed beside it.
    replace_table(prefix / "share/pelverin");
    expect_replaced_models(printer_list_of(prefix / "bin/pelverin",
                                           rendered(prefix / "share/man/man1/pelverin.1.gz")));

    // PREFIX is not repeated: the record named by INSTALLED tells what to remove. The table
    // rewritten above has to go as well, though its bytes are no longer those installed.
    const Ran uninstall = make("uninstall " + where);
    ASSERT_EQ(uninstall.code, 0) << uninstall.out << uninstall.err;
    EXPECT_EQ(files_under(dest / "stage"), std::set<std::string>{});
    // files_under() sees no empty folders, so the program's own folders are checked by name.
    EXPECT_FALSE(fs::exists(prefix / "share/pelverin"));
    EXPECT_FALSE(fs::exists(prefix / "share/doc/pelverin"));
    EXPECT_FALSE(fs::exists(list));
    EXPECT_NE(make("uninstall " + where).code, 0) << "a second uninstall finds nothing to remove";
}

// Under /usr and /usr/local alike each shell finds its completion with its
// own default search path (no XDG_DATA_DIRS, no fpath of the user's).
TEST(MakeInstall, CompletionsGoWhereEachShellLooks) {
    // -f keeps zsh from reading the user's startup files, so this is its default fpath, one folder
    // a line.
    const Ran zsh_path = sh("zsh -f -c 'print -l $fpath'");
    const Ran fish_path =
        sh("env -u XDG_DATA_DIRS fish -c 'string join \\n -- $fish_complete_path'");
    ASSERT_EQ(zsh_path.code, 0) << zsh_path.err;
    ASSERT_EQ(fish_path.code, 0) << fish_path.err;
    // Newlines on both sides make the folder match a whole line: /usr/share/zsh alone does not
    // match a line /usr/share/zsh/site-functions.
    const auto on = [](const Ran& path, const fs::path& folder) {
        return ("\n" + path.out).find("\n" + folder.string() + "\n") != std::string::npos;
    };
    for (const std::string prefix : {"/usr", "/usr/local"}) {
        SCOPED_TRACE(prefix);
        TempDir dest("pelverin-destdir");
        const fs::path stage = dest / "stage";
        const Ran install = make("install PREFIX=" + prefix + " DESTDIR=" + quoted(stage) +
                                 " INSTALLED=" + quoted(dest / "installed.txt") + " JOBS=6");
        ASSERT_EQ(install.code, 0) << install.out << install.err;
        bool zsh = false, fish = false;
        for (const std::string& file : files_under(stage)) {
            // The path under stage with / in front is where the file would lie on a real system.
            // One copy on the shell's search path is enough for the checks below.
            const fs::path installed = "/" + file;
            if (installed.filename() == "_pelverin") zsh = zsh || on(zsh_path, installed.parent_path());
            if (installed.filename() == "pelverin.fish")
                fish = fish || on(fish_path, installed.parent_path());
        }
        EXPECT_TRUE(zsh) << "no _pelverin on zsh's fpath:\n" << zsh_path.out;
        EXPECT_TRUE(fish) << "no pelverin.fish on fish's path:\n" << fish_path.out;
        // The leading / is dropped because joining stage with an absolute path would give that
        // path alone.
        EXPECT_TRUE(fs::exists(stage / prefix.substr(1) / "share/bash-completion/completions/pelverin"));
        // The record is enough to undo the install, with neither PREFIX nor DESTDIR given.
        const Ran uninstall = make("uninstall INSTALLED=" + quoted(dest / "installed.txt"));
        EXPECT_EQ(uninstall.code, 0) << uninstall.out << uninstall.err;
        EXPECT_EQ(files_under(stage), std::set<std::string>{});
    }
}

}  // namespace
