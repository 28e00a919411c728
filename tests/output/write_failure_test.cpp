// Every writer of the program with a failure injected at each of the calls that
// put its file on the disk, as a full disk (ENOSPC) or a failing device (EIO)
// makes them fail: the old file stays as it was, no temporary is left behind,
// and the user is shown the error with its cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/printer_list.h"
#include "output/sequences.h"
#include "platform/data_files.h"
#include "platform/dbf_fixture.h"
#include "platform/file_calls.h"
#include "platform/lpt1.h"
#include "platform/mem_file.h"
#include "screen/keys.h"
#include "support/driver.h"
#include "values/number_format.h"

namespace {

namespace fs = std::filesystem;
namespace key = screen::key;
using platform::FileCall;
using testing_support::Driver;

const values::Table kSchedule = {
    {std::string("   1"), *values::Date::from_ymd(2027, 1, 15), 3000.0, 980.5, 25.0, 25.0, 2019.5},
    {std::string("   2"), *values::Date::from_ymd(2027, 2, 15), 2019.5, 2019.5, 16.83, 41.83, 0.0},
};
const std::vector<std::string> kHeadings(7, "");

std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One writer driven through its screens: what is in the folder before, the
// file it writes (holding `old` beforehand), and the keys that make it write.
struct Writer {
    const char* name;
    const char* file;
    std::string old;
    std::function<void(Driver&)> prepare;  // files besides `file`
    std::function<int(shell::App&)> body;
    std::vector<int> keys;
};

// The real LPT1 port on a printer file, for the writer that appends to one.
struct PortApp {
    platform::Lpt1Port port;
    shell::App app;
    PortApp(Driver& d, const fs::path& file)
        : port(file.string()),
          app{.term = d.term(),
              .colours = d.app().colours,
              .workdir = d.dir(),
              .clock = d.clock(),
              .printer = port,
              .pc = d.pc()} {}
};

std::vector<Writer> writers() {
    auto table_out = [](shell::App& app) {
        int CH2 = 1;
        output::table_out(app, kSchedule, kHeadings, CH2);
        return 0;
    };
    auto save_choice = [](Driver& d) {
        std::string error;
        ASSERT_TRUE(platform::write_prntr_mem(d.dir() / "PRNTR.MEM", "", "", &error)) << error;
    };
    return {
        {"report file",
         "SCHED.PRN",
         "the old report",
         {},
         table_out,
         {key::Enter, 's', 'c', 'h', 'e', 'd', key::Enter, 'Y'}},
        {"worksheet",
         "SHEET.WK1",
         "the old sheet",
         {},
         table_out,
         {key::Down, key::Down, key::Enter, 's', 'h', 'e', 'e', 't', key::Enter, 'Y'}},
        {"printer file",
         "lpt1.out",
         "the jobs before\f\r",
         save_choice,
         {},
         {key::Down, key::Enter}},
        {"PRNTR.MEM",
         "PRNTR.MEM",
         "the old choice",
         [](Driver& d) {
             testing_support::write_file(
                 d.dir() / "PRCODES.DBF",
                 testing_support::dbf_bytes(testing_support::printer_fields(),
                                          {{{"Epson FX", "\x0F", "\x1B@"}}}));
             // Its name index is built now, so that only PRNTR.MEM is written below.
             ASSERT_TRUE(platform::open_printer_table(d.dir()).ok());
         },
         [](shell::App& app) { return output::CHGPRNTR(app) ? 0 : 1; },
         {key::Enter}},
    };
}

// Runs the writer once with `faults` in force; the box's text ("" when there
// was none) and whether the program then went on to its end.
struct Outcome {
    std::string box;
    bool ended = false;
};

Outcome run(const Writer& w, Driver& d, const platform::FileFaults& faults) {
    PortApp port(d, d.dir() / "lpt1.out");
    std::function<int(shell::App&)> body = w.body;
    if (!body) {
        body = [&port](shell::App&) {
            int CH2 = 1;
            output::table_out(port.app, kSchedule, kHeadings, CH2);
            return 0;
        };
    }
    d.run(body);
    Outcome result;
    {
        platform::FileFaultsScope scope(faults);
        for (std::size_t i = 0; i < w.keys.size() && !d.finished(); ++i) d.press(w.keys[i]);
    }
    if (!d.finished()) {
        for (int r = 8; r <= 14; ++r) result.box += values::trim(d.text(r, 3, 70)) + " ";
        d.press(' ');
    }
    result.ended = d.finished();
    return result;
}

const char* call_name(FileCall c) {
    switch (c) {
        case FileCall::create:
            return "create";
        case FileCall::write:
            return "write";
        case FileCall::flush:
            return "flush";
        case FileCall::close:
            return "close";
        case FileCall::rename:
            return "rename";
        case FileCall::truncate:
            return "truncate";
        case FileCall::sync_folder:
            return "sync_folder";
    }
    return "";
}

TEST(WriteFailures, EveryWriterKeepsTheOldFileAndShowsTheError) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        // The calls of a run that succeeds, in order.
        std::vector<FileCall> calls;
        {
            Driver d;
            if (w.prepare) w.prepare(d);
            testing_support::write_file(d.dir() / w.file, w.old);
            const Outcome clean = run(w, d, [&](FileCall c) {
                calls.push_back(c);
                return 0;
            });
            ASSERT_EQ(clean.box, "") << "the writer fails without a fault";
            ASSERT_TRUE(clean.ended);
            ASSERT_NE(testing_support::read_file(d.dir() / w.file), w.old) << "nothing written";
        }
        // Each of its write, flush and rename calls gets its failure below.
        auto makes = [&](FileCall c) { return std::count(calls.begin(), calls.end(), c) > 0; };
        EXPECT_TRUE(makes(FileCall::write));
        EXPECT_TRUE(makes(FileCall::flush));
        EXPECT_EQ(makes(FileCall::rename), std::string(w.name) != "printer file");
        for (std::size_t failing = 0; failing < calls.size(); ++failing) {
            // The folder is synced once the new file is in place: its failure
            // is not one of the write (see the platform's tests).
            if (calls[failing] == FileCall::sync_folder) continue;
            for (int err : {ENOSPC, EIO}) {
                SCOPED_TRACE(std::string(call_name(calls[failing])) + " call " +
                             std::to_string(failing) + ": " + std::strerror(err));
                Driver d;
                if (w.prepare) w.prepare(d);
                testing_support::write_file(d.dir() / w.file, w.old);
                const auto before = files_in(d.dir());
                std::size_t n = 0;
                const Outcome failed =
                    run(w, d, [&](FileCall) { return n++ == failing ? err : 0; });
                EXPECT_NE(failed.box.find(std::strerror(err)), std::string::npos)
                    << "box: " << failed.box;
                EXPECT_TRUE(failed.ended);
                EXPECT_TRUE(testing_support::read_file(d.dir() / w.file) == w.old)
                    << "the old file was changed";
                EXPECT_EQ(files_in(d.dir()), before) << "a temporary was left behind";
            }
        }
    }
}

}  // namespace
