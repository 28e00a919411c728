// The spooler over a real CUPS scheduler: a private cupsd of the test's own,
// with one raw queue whose printed bytes the test reads back.
#include "spooler/cups_spooler.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <thread>

#include "pc/fake_machine.h"
#include "pc/host_machine.h"
#include "spooler/print_service.h"
#include "spooler/print_spooler.h"
#include "spooler/private_scheduler.h"
#include "support/temp_dir.h"

namespace {

using testing_support::PrivateScheduler;
using testing_support::TempDir;

// The unnamed stream is closed at the end of its statement, so the bytes are written out before
// the path is returned. Binary mode keeps carriage returns, line feeds and form feeds as given,
// which the byte-for-byte comparisons rely on.
std::string make_file(const TempDir& dir, const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
}

// The spooler declares the few libcups entry points and numbers it uses
// itself; they must be those of the installed headers.
namespace cups = spooler::cups;
// Checked while compiling, so headers with other numbers stop the build instead of letting a job
// state be misread at run time.
static_assert(cups::kJobPending == IPP_JSTATE_PENDING && cups::kJobHeld == IPP_JSTATE_HELD &&
              cups::kJobProcessing == IPP_JSTATE_PROCESSING &&
              cups::kJobStopped == IPP_JSTATE_STOPPED);
static_assert(cups::kOpHoldJob == IPP_OP_HOLD_JOB && cups::kOpReleaseJob == IPP_OP_RELEASE_JOB &&
              cups::kOpGetDefault == IPP_OP_CUPS_GET_DEFAULT);
static_assert(cups::kTagOperation == IPP_TAG_OPERATION && cups::kTagName == IPP_TAG_NAME &&
              cups::kTagUri == IPP_TAG_URI);
// The last two conditions place kStatusOkLast at or above the last success status and below the
// first redirection. One comparison with it can therefore tell success from everything that
// follows.
static_assert(cups::kStatusForbidden == IPP_STATUS_ERROR_FORBIDDEN &&
              cups::kStatusNotAuthenticated == IPP_STATUS_ERROR_NOT_AUTHENTICATED &&
              cups::kStatusNotAuthorized == IPP_STATUS_ERROR_NOT_AUTHORIZED &&
              cups::kStatusNotFound == IPP_STATUS_ERROR_NOT_FOUND &&
              cups::kStatusServiceUnavailable == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE &&
              cups::kStatusNotAcceptingJobs == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS &&
              cups::kStatusTooManyJobs == IPP_STATUS_ERROR_TOO_MANY_JOBS &&
              cups::kStatusOkLast < IPP_STATUS_REDIRECTION_OTHER_SITE &&
              IPP_STATUS_OK_EVENTS_COMPLETE <= cups::kStatusOkLast);
static_assert(cups::kWhichJobsActive == CUPS_WHICHJOBS_ACTIVE);
// The size must match as well as the offsets: libcups hands out jobs as one array, and a different
// size would make the second and later entries be read from the wrong place.
static_assert(sizeof(cups::Job) == sizeof(cups_job_t) &&
              offsetof(cups::Job, id) == offsetof(cups_job_t, id) &&
              offsetof(cups::Job, dest) == offsetof(cups_job_t, dest) &&
              offsetof(cups::Job, title) == offsetof(cups_job_t, title) &&
              offsetof(cups::Job, state) == offsetof(cups_job_t, state));
// Only the place of the name is compared here, so this gives no ground for stepping through an
// array of destinations with the mirrored type.
static_assert(offsetof(cups::Dest, name) == offsetof(cups_dest_t, name));
// The libcups enums must be as wide as int for a declaration that uses int in their place to pass
// and return the same values.
static_assert(sizeof(int) == sizeof(ipp_status_t) && sizeof(int) == sizeof(http_encryption_t) &&
              sizeof(int) == sizeof(ipp_op_t) && sizeof(int) == sizeof(ipp_tag_t));

// Loading is not enough: the maths library opens without trouble but has no CUPS entry points, and
// it must give nullptr just as a missing library does.
TEST(CupsLibrary, IsOpenedByNameAndAMissingOneGivesNothing) {
    EXPECT_NE(cups::open(cups::kLibrary), nullptr);
    EXPECT_EQ(cups::open("libpelverin-no-such-cups.so.2"), nullptr);
    // A library there that is not libcups.
    EXPECT_EQ(cups::open("libm.so.6"), nullptr);
}

// The file to submit does exist, so the "not ready" code can come only from the missing library.
// Holding, releasing and cancelling have no result to check; they must simply return.
TEST(CupsSpooler, WithoutLibcupsItAnswersAsWithoutAScheduler) {
    spooler::CupsSpooler spooler({}, "libpelverin-no-such-cups.so.2");
    TempDir dir("pelverin-spool");
    const auto file = make_file(dir, "A.PRN", "x");
    EXPECT_FALSE(spooler.installed());
    EXPECT_EQ(spooler.submit(file), spooler::kDosNotReady);
    EXPECT_EQ(spooler.remove("*.*"), spooler::kDosNotReady);
    spooler.hold();
    spooler.release();
    spooler.cancel_all();
    EXPECT_TRUE(spooler.queue().empty());
    EXPECT_EQ(spooler.errors(), 0);

    // The routines see no spooler.
    spooler::PrintService print(spooler);
    pc::FakeMachine machine;
    // The service does answer on the multiplex interrupt here, yet PRINTTHERE must be false: its
    // answer depends on the spooler behind the service, not on the service being installed.
    machine.install(spooler::kPrintMultiplexId, &print);
    EXPECT_FALSE(spooler::PRINTTHERE(machine));
    EXPECT_FALSE(spooler::PRINTFILES(machine).has_value());
}

// A web server on a loopback port that answers every request with an HTTP
// error page: something listens there, but no IPP scheduler.
class HttpErrorServer {
  public:
    // The port is left at 0 in the address, so the system picks a free one and getsockname reads
    // it back. If a step fails, port_ stays 0 and no thread is started, which is what the test
    // checks before going on.
    HttpErrorServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters. The flag is set first, then shutdown wakes a thread waiting in accept,
    // and the descriptor is closed only after the join, so its number cannot be reused while the
    // thread still works with it.
    ~HttpErrorServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    // Requests read, each counted before its answer goes out.
    int asked() const { return asked_; }

  private:
    void serve() {
        while (!stop_) {
            // Blocks until a client connects; the destructor's shutdown makes it fail, and that
            // ends the thread.
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buf[4096];
            // Up to the end of the headers; the IPP body that follows is not read.
            while (request.find("\r\n\r\n") == std::string::npos) {
                // One read may bring only part of the headers, and their closing blank line may be
                // split between two reads, so the search runs over all that has been gathered.
                const auto n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            // Counting first means that a client that has its answer is already in the count when
            // the test looks at it.
            ++asked_;
            const std::string page = "<html>Not Found</html>";
            const std::string answer =
                "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n"
                "Connection: close\r\nContent-Length: " +
                std::to_string(page.size()) + "\r\n\r\n" + page;
            // The IPP body may still be unread, and closing a socket with unread input can reset
            // the connection and lose the page on its way. So only the sending side is closed, and
            // the rest is read away until the client closes.
            if (::write(c, answer.data(), answer.size()) > 0) {
                ::shutdown(c, SHUT_WR);
                while (::read(c, buf, sizeof buf) > 0) {
                }
            }
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    // The flag and the counter are shared between the test's thread and the serving thread, hence
    // atomic.
    std::atomic<bool> stop_{false};
    std::atomic<int> asked_{0};
    std::thread thread_;
};

TEST(CupsSpooler, AWebServerAnsweringNotFoundIsNoScheduler) {
    HttpErrorServer web;
    ASSERT_NE(web.port(), 0);
    cupsSetServer(("127.0.0.1:" + std::to_string(web.port())).c_str());
    {
        // The inner block ends the spooler's life while libcups still points at the web server and
        // before the setting is put back.
        spooler::CupsSpooler spooler;
        EXPECT_FALSE(spooler.installed());
    }
    // A null name brings back the default server, so later tests do not inherit this one. EXPECT
    // does not leave the function, so a failed check above still gets here.
    cupsSetServer(nullptr);
    EXPECT_GT(web.asked(), 0);  // it was asked, and answered with its page
}

TEST(CupsSpooler, WithoutASchedulerItIsNotInstalled) {
    // A loopback port nothing listens on.
    cupsSetServer("127.0.0.1:9");
    spooler::CupsSpooler spooler;
    EXPECT_FALSE(spooler.installed());
    TempDir dir("pelverin-spool");
    EXPECT_EQ(spooler.submit(make_file(dir, "A.PRN", "x")), spooler::kDosNotReady);
    EXPECT_TRUE(spooler.queue().empty());
    cupsSetServer(nullptr);
}

// GoogleTest builds a new fixture for each test, so each starts with its own scheduler, an empty
// queue and no output. Where the scheduler cannot be started, the skip in SetUp keeps the test
// body from running.
struct Scheduled : ::testing::Test {
    void SetUp() override {
        if (!scheduler.ready()) GTEST_SKIP() << scheduler.why();
    }
    PrivateScheduler scheduler;
    TempDir dir{"pelverin-spool"};
};

TEST_F(Scheduled, ItIsInstalledAndPrintsAFileRawByteForByte) {
    spooler::CupsSpooler spooler;
    EXPECT_TRUE(spooler.installed());
    // Seventeen bytes with an escape, a form feed and a bare carriage return at the end; a filter
    // that converted text or added a page feed would show in the comparison.
    const std::string bytes = "\x1b@LOAN REPORT\r\n\x0c\r";
    EXPECT_EQ(spooler.submit(make_file(dir, "REPORT.PRN", bytes)), spooler::kDosOk);
    ASSERT_TRUE(scheduler.wait_for_output(bytes.size())) << scheduler.output();
    EXPECT_EQ(scheduler.output(), bytes);
}

// Three refusals that must be told apart: a missing file in a folder that exists, a missing
// folder, and a folder given as the file. None of them may leave a job behind.
TEST_F(Scheduled, FilesItCannotTakeGetTheirDosCodes) {
    spooler::CupsSpooler spooler;
    EXPECT_EQ(spooler.submit((dir / "NONE.PRN").string()), spooler::kDosFileNotFound);
    EXPECT_EQ(spooler.submit((dir / "nofolder/NONE.PRN").string()), spooler::kDosPathNotFound);
    EXPECT_EQ(spooler.submit(dir.path().string()), spooler::kDosAccessDenied);
    EXPECT_TRUE(spooler.queue().empty());
}

// The states of this user's unfinished jobs as the scheduler tells them, once
// there are `count` of them and every one is `wanted` (up to 5 s, else as they
// stand then).
std::vector<int> job_states(std::size_t count, int wanted) {
    std::vector<int> states;
    // The count is compared first because all_of is true for an empty list, which would otherwise
    // pass for jobs that have not appeared yet.
    const auto done = [&] {
        return states.size() == count &&
               std::all_of(states.begin(), states.end(), [&](int s) { return s == wanted; });
    };
    for (int i = 0; i < 100; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cups_job_t* jobs = nullptr;
        // Asks for the user's own active jobs on all queues. If the request fails the count is not
        // positive, so the list stays empty and the next round asks again.
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 1, CUPS_WHICHJOBS_ACTIVE);
        states.clear();
        for (int j = 0; j < n; ++j) states.push_back(static_cast<int>(jobs[j].state));
        cupsFreeJobs(n, jobs);
        if (done()) break;
    }
    return states;
}

// The state of this user's one unfinished job, once it is `wanted` (up to 5 s);
// 0 when there is not one such job.
int job_state(int wanted) {
    // With two jobs the result is 0 even if both are in the wanted state, and only after the full
    // wait. No IPP job state has the value 0, so it cannot be mistaken for one.
    const std::vector<int> states = job_states(1, wanted);
    return states.size() == 1 ? states[0] : 0;
}

TEST_F(Scheduled, TheQueueListsHoldsReleasesAndCancels) {
    spooler::CupsSpooler spooler;
    // Stopped first, or A.PRN could be printed and gone before the queue is listed.
    ASSERT_TRUE(scheduler.stop_queue());
    const auto a = make_file(dir, "A.PRN", "first\n");
    const auto b = make_file(dir, "B.PRN", "second\n");
    const auto c = make_file(dir, "C.WK1", "third\n");
    for (const auto& f : {a, b, c}) ASSERT_EQ(spooler.submit(f), spooler::kDosOk);
    EXPECT_EQ(spooler.queue(), (std::vector<std::string>{a, b, c}));

    // Held: the scheduler keeps every job back, even once the printer runs again.
    spooler.hold();
    ASSERT_TRUE(scheduler.start_queue());
    // A printed job would drop out of the active list, so finding three held states also shows
    // that none got through after the restart.
    EXPECT_EQ(job_states(3, IPP_JSTATE_HELD), std::vector<int>(3, IPP_JSTATE_HELD));
    EXPECT_EQ(scheduler.output(), "");
    EXPECT_EQ(spooler.queue().size(), 3u);
    EXPECT_EQ(spooler.errors(), 0);

    // A cancelled file never prints; the others print in order once released.
    EXPECT_EQ(spooler.remove("*.WK1"), spooler::kDosOk);
    EXPECT_EQ(spooler.remove("*.DOC"), spooler::kDosFileNotFound);
    spooler.release();
    // Thirteen is 6 bytes of "first" and 7 of "second", each with its line feed; the cancelled
    // "third" would add 6 more.
    ASSERT_TRUE(scheduler.wait_for_output(13)) << scheduler.output();
    EXPECT_EQ(scheduler.output(), "first\nsecond\n");
    // The bytes can arrive before the scheduler marks the job finished, so the queue gets up to 5
    // s to empty.
    for (int i = 0; i < 100 && !spooler.queue().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(spooler.queue().empty());

    // Cancelling everything empties the queue before anything prints.
    ASSERT_TRUE(scheduler.stop_queue());
    for (const auto& f : {a, b}) ASSERT_EQ(spooler.submit(f), spooler::kDosOk);
    EXPECT_EQ(spooler.queue().size(), 2u);
    spooler.cancel_all();
    EXPECT_TRUE(spooler.queue().empty());
}

TEST_F(Scheduled, AFileSentWhileHeldWaitsForTheRelease) {
    spooler::CupsSpooler spooler;
    // Nothing is queued yet: the hold must be remembered by the spooler and applied to a file
    // submitted later.
    spooler.hold();
    ASSERT_EQ(spooler.submit(make_file(dir, "HELD.PRN", "held\n")), spooler::kDosOk);
    EXPECT_EQ(job_state(IPP_JSTATE_HELD), IPP_JSTATE_HELD);
    EXPECT_EQ(scheduler.output(), "");
    EXPECT_EQ(spooler.queue().size(), 1u);
    spooler.release();
    ASSERT_TRUE(scheduler.wait_for_output(5)) << scheduler.output();
    EXPECT_EQ(scheduler.output(), "held\n");
}

TEST_F(Scheduled, HoldingStopsTheFilePrintingNow) {
    spooler::CupsSpooler spooler;
    // Without the stall so short a file could be finished before hold() is called, and the test
    // needs a job already being printed.
    scheduler.stall(true);
    ASSERT_EQ(spooler.submit(make_file(dir, "NOW.PRN", "now\n")), spooler::kDosOk);
    ASSERT_EQ(job_state(IPP_JSTATE_PROCESSING), IPP_JSTATE_PROCESSING);
    spooler.hold();
    EXPECT_EQ(job_state(IPP_JSTATE_HELD), IPP_JSTATE_HELD);
    // The printer could go on now, but the scheduler keeps the job held.
    scheduler.stall(false);
    EXPECT_EQ(job_state(IPP_JSTATE_HELD), IPP_JSTATE_HELD);
    EXPECT_EQ(scheduler.output(), "");
    EXPECT_EQ(spooler.queue(), std::vector<std::string>{(dir / "NOW.PRN").string()});
    spooler.release();
    ASSERT_TRUE(scheduler.wait_for_output(4)) << scheduler.output();
    // Exactly one copy: the attempt cut short by the hold must leave no bytes of its own.
    EXPECT_EQ(scheduler.output(), "now\n");
}

TEST_F(Scheduled, JobsStillHeldAtTheEndOfARunAreReleased) {
    ASSERT_TRUE(scheduler.stop_queue());
    {
        // The two jobs become held in different ways, one while waiting and one by being sent
        // during the hold. No release() is called; the end of the block destroys the spooler, and
        // that must let both go.
        spooler::CupsSpooler run;
        ASSERT_EQ(run.submit(make_file(dir, "A.PRN", "waiting\n")), spooler::kDosOk);
        run.hold();
        ASSERT_EQ(run.submit(make_file(dir, "B.PRN", "sent held\n")), spooler::kDosOk);
    }
    ASSERT_TRUE(scheduler.start_queue());
    // Eighteen is 8 bytes for the first file and 10 for the second.
    ASSERT_TRUE(scheduler.wait_for_output(18)) << scheduler.output();
    EXPECT_EQ(scheduler.output(), "waiting\nsent held\n");
}

TEST_F(Scheduled, AJobHeldByOtherMeansIsNotReleased) {
    spooler::CupsSpooler spooler;
    ASSERT_TRUE(scheduler.stop_queue());
    ASSERT_EQ(spooler.submit(make_file(dir, "MINE.PRN", "mine\n")), spooler::kDosOk);
    // Held by the user with lp, outside the program.
    ASSERT_TRUE(scheduler.submit_held(make_file(dir, "OTHER.PRN", "other\n")));
    // release() must let go only of the jobs that this spooler held, so it has to tell them from
    // one that was on hold before.
    spooler.hold();
    spooler.release();
    ASSERT_TRUE(scheduler.start_queue());
    ASSERT_TRUE(scheduler.wait_for_output(5)) << scheduler.output();
    EXPECT_EQ(scheduler.output(), "mine\n");
    // The other job is the one left, and the scheduler still holds it.
    EXPECT_EQ(job_state(IPP_JSTATE_HELD), IPP_JSTATE_HELD);
    spooler.cancel_all();
}

}  // namespace

namespace {

TEST_F(Scheduled, TheHostMachineServesTheSpoolerRoutines) {
    platform::Clock clock = platform::Clock::fixed(*values::Date::from_ymd(2026, 12, 22));
    pc::HostMachine machine(clock, {}, dir.path());
    // The spooler gets a function that asks the machine for its folder. It refers to the machine,
    // which is therefore declared first and outlives it.
    spooler::CupsSpooler cups([&machine] { return machine.folder(); });
    spooler::PrintService print(cups);
    machine.install(spooler::kPrintMultiplexId, &print);
    EXPECT_TRUE(spooler::PRINTTHERE(machine));
    make_file(dir, "LOAN.PRN", "schedule\f\r");
    EXPECT_EQ(spooler::PRINTSEND(machine, "LOAN.PRN"), 0);  // found in the machine's folder
    EXPECT_EQ(spooler::PRINTSEND(machine, "NONE.PRN"), spooler::kDosFileNotFound);
    ASSERT_TRUE(scheduler.wait_for_output(10)) << scheduler.output();
    EXPECT_EQ(scheduler.output(), "schedule\f\r");

    ASSERT_TRUE(scheduler.stop_queue());
    make_file(dir, "B.PRN", "b");
    ASSERT_EQ(spooler::PRINTSEND(machine, "B.PRN"), 0);
    ASSERT_EQ(spooler::PRINTSEND(machine, "LOAN.PRN"), 0);
    EXPECT_EQ(spooler::PRINTCOUNT(machine), 2);
    EXPECT_EQ(spooler::PRINTFILE(machine, 1), "B.PRN");
    // Counting or reading an entry leaves the queue on hold, so it is let go before the next step;
    // PRINTFILES does this by itself.
    spooler::PRINTGO(machine);
    EXPECT_EQ(spooler::PRINTFILES(machine), (std::vector<std::string>{"B.PRN", "LOAN.PRN"}));
    EXPECT_EQ(spooler::PRINTDEL(machine, "LOAN.*"), 0);
    EXPECT_EQ(spooler::PRINTCOUNT(machine), 1);
    spooler::PRINTGO(machine);
    spooler::PRINTKILL(machine);
    // An empty list, not a missing one: the queue has been emptied but the spooler is still there.
    EXPECT_EQ(spooler::PRINTFILES(machine), std::vector<std::string>{});
}

}  // namespace
