// The spooler over a real CUPS scheduler: a private cupsd of the test's own,
// with one raw queue whose printed bytes the test reads back.
#include "pc/cups_spooler.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "pc/host_machine.h"
#include "pc/print_spooler.h"
#include "pc/private_scheduler.h"
#include "support/temp_dir.h"

namespace {

namespace pc = platform::pc;
using testing_support::PrivateScheduler;
using testing_support::TempDir;

// The unnamed stream is destroyed at the end of its statement, which closes the file before its
// path is handed to a spooler. Binary mode keeps CR, LF and form feed bytes as given.
std::string make_file(const TempDir& dir, const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
}

TEST(CupsSpooler, WithoutASchedulerItIsNotInstalled) {
    // A loopback port nothing listens on.
    cupsSetServer("127.0.0.1:9");
    pc::CupsSpooler spooler;
    EXPECT_FALSE(spooler.installed());
    TempDir dir("pelverin-spool");
    // The file exists, so the code returned here comes from the absent scheduler and not from the
    // file.
    EXPECT_EQ(spooler.submit(make_file(dir, "A.PRN", "x")), pc::kDosNotReady);
    EXPECT_TRUE(spooler.queue().empty());
    // The server name belongs to the CUPS library and outlives the spooler, so the default is put
    // back for whatever runs next in this process.
    cupsSetServer(nullptr);
}

// GoogleTest builds a new fixture for each test, so each gets its own scheduler and folder. A skip
// in SetUp keeps the test body from running where no scheduler could be started.
struct Scheduled : ::testing::Test {
    void SetUp() override {
        if (!scheduler.ready()) GTEST_SKIP() << scheduler.why();
    }
    PrivateScheduler scheduler;
    TempDir dir{"pelverin-spool"};
};

TEST_F(Scheduled, ItIsInstalledAndPrintsAFileRawByteForByte) {
    pc::CupsSpooler spooler;
    EXPECT_TRUE(spooler.installed());
    const std::string bytes = "\x1b@LOAN REPORT\r\n\x0c\r";
    EXPECT_EQ(spooler.submit(make_file(dir, "REPORT.PRN", bytes)), pc::kDosOk);
    // A successful submit only means the job is queued. The output has to be waited for before it
    // can be compared.
    ASSERT_TRUE(scheduler.wait_for_output(bytes.size())) << scheduler.output();
    EXPECT_EQ(scheduler.output(), bytes);
}

TEST_F(Scheduled, FilesItCannotTakeGetTheirDosCodes) {
    pc::CupsSpooler spooler;
    // Three cases are told apart: a missing file in an existing folder, a missing folder, and a
    // folder given in place of a file. None of them may leave a job behind.
    EXPECT_EQ(spooler.submit((dir / "NONE.PRN").string()), pc::kDosFileNotFound);
    EXPECT_EQ(spooler.submit((dir / "nofolder/NONE.PRN").string()), pc::kDosPathNotFound);
    EXPECT_EQ(spooler.submit(dir.path().string()), pc::kDosAccessDenied);
    EXPECT_TRUE(spooler.queue().empty());
}

TEST_F(Scheduled, TheQueueListsHoldsReleasesAndCancels) {
    pc::CupsSpooler spooler;
    // With the printer stopped the jobs stay in the queue, so the list can be compared without
    // racing against the printing.
    ASSERT_TRUE(scheduler.stop_queue());
    const auto a = make_file(dir, "A.PRN", "first\n");
    const auto b = make_file(dir, "B.PRN", "second\n");
    const auto c = make_file(dir, "C.WK1", "third\n");
    for (const auto& f : {a, b, c}) ASSERT_EQ(spooler.submit(f), pc::kDosOk);
    EXPECT_EQ(spooler.queue(), (std::vector<std::string>{a, b, c}));

    // Held, nothing prints even once the printer runs again.
    spooler.hold();
    ASSERT_TRUE(scheduler.start_queue());
    // That nothing prints can only be seen by giving a wrongly released job some time to come out.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(scheduler.output(), "");
    EXPECT_EQ(spooler.queue().size(), 3u);
    EXPECT_EQ(spooler.errors(), 0);

    // A cancelled file never prints; the others print in order once released.
    EXPECT_EQ(spooler.remove("*.WK1"), pc::kDosOk);
    // A pattern that matches no queued file is reported as file not found, not as a success.
    EXPECT_EQ(spooler.remove("*.DOC"), pc::kDosFileNotFound);
    spooler.release();
    // 13 bytes are the 6 of "first\n" and the 7 of "second\n".
    ASSERT_TRUE(scheduler.wait_for_output(13)) << scheduler.output();
    EXPECT_EQ(scheduler.output(), "first\nsecond\n");
    // The last bytes can arrive before the scheduler marks the job as done, so the queue is polled
    // for up to 100 × 50 ms, about five seconds.
    for (int i = 0; i < 100 && !spooler.queue().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(spooler.queue().empty());

    // Cancelling everything empties the queue before anything prints.
    ASSERT_TRUE(scheduler.stop_queue());
    for (const auto& f : {a, b}) ASSERT_EQ(spooler.submit(f), pc::kDosOk);
    EXPECT_EQ(spooler.queue().size(), 2u);
    spooler.cancel_all();
    EXPECT_TRUE(spooler.queue().empty());
}

}  // namespace

namespace {

TEST_F(Scheduled, TheHostMachineServesTheSpoolerRoutines) {
    platform::Clock clock = platform::Clock::fixed(*values::Date::from_ymd(2026, 12, 22));
    pc::HostMachine machine(clock, {}, dir.path());
    EXPECT_TRUE(pc::PRINTTHERE(machine));
    make_file(dir, "LOAN.PRN", "schedule\f\r");
    EXPECT_EQ(pc::PRINTSEND(machine, "LOAN.PRN"), 0);  // found in the machine's folder
    EXPECT_EQ(pc::PRINTSEND(machine, "NONE.PRN"), pc::kDosFileNotFound);
    // 10 bytes: the 8 letters of "schedule", the form feed and the carriage return.
    ASSERT_TRUE(scheduler.wait_for_output(10)) << scheduler.output();
    EXPECT_EQ(scheduler.output(), "schedule\f\r");

    ASSERT_TRUE(scheduler.stop_queue());
    make_file(dir, "B.PRN", "b");
    ASSERT_EQ(pc::PRINTSEND(machine, "B.PRN"), 0);
    ASSERT_EQ(pc::PRINTSEND(machine, "LOAN.PRN"), 0);
    EXPECT_EQ(pc::PRINTCOUNT(machine), 2);
    // Positions count from 1, and the name comes without its folder, unlike the full paths that
    // CupsSpooler's queue gives.
    EXPECT_EQ(pc::PRINTFILE(machine, 1), "B.PRN");
    // The printer itself is still stopped, so both files remain listed after this call.
    pc::PRINTGO(machine);
    EXPECT_EQ(pc::PRINTFILES(machine), (std::vector<std::string>{"B.PRN", "LOAN.PRN"}));
    EXPECT_EQ(pc::PRINTDEL(machine, "LOAN.*"), 0);
    EXPECT_EQ(pc::PRINTCOUNT(machine), 1);
    pc::PRINTGO(machine);
    pc::PRINTKILL(machine);
    EXPECT_EQ(pc::PRINTFILES(machine), std::vector<std::string>{});
}

}  // namespace
