// Start-up and footprint against dialog, the text-mode program of the same
// kind that every Debian machine can have: in one run, side by side,
//   - the answer time of `pelverin payment ...` against `dialog --version`
//     (limit: within 2 times);
//   - the first frame of the main menu against that of a `dialog --menu` of six
//     items, each in a pseudo-terminal of 80 x 25 (limit: no slower);
//   - the private and the resident memory of the two at their first frame
//     (limits: private no more, resident within 1.5 times), the median of the
//     runs: where the system puts the stack moves a run's figure by a page or
//     two either way. Private memory is
//     what the process has written for itself (Anonymous of smaps: heap,
//     stack, relocated data); the pages of its files that no other process
//     happens to map are printed beside it, without a limit: the kernel maps
//     whole runs of a cached file around each page a program touches, and
//     counts a file's pages not yet written back (a binary just linked) as
//     dirty.
// It prints each figure, the ratio and whether the limit holds; it exits 0
// either way (the machines it runs on are noisy: the ratios are what counts).
//
//   bench_startup [PELVERIN]
//
// PELVERIN defaults to $PELVERIN_BINARY, else the pelverin built next to this
// benchmark (../pelverin). dialog is looked for on PATH.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "default_binary.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Args = std::vector<std::string>;

constexpr int kAnswerRuns = 200;
constexpr int kFrameRuns = 40;
// The first frame is over once the program has written nothing for this long.
constexpr int kQuietMs = 150;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<char*> c_args(const Args& args) {
    std::vector<char*> out;
    for (const auto& a : args) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// One run from spawn to exit, its output thrown away; a negative time when
// the program could not be run or failed.
double answer_ms(const Args& args) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto argv = c_args(args);
    pid_t pid = -1;
    const auto start = Clock::now();
    const int rc = ::posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = ms_since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

struct Frame {
    double ms = -1;  // from the start to the last byte of the first frame
    std::size_t bytes = 0;
    long rss_kb = 0, private_kb = 0, clean_kb = 0;
};

// The kB figures of /proc/PID/smaps_rollup: resident, anonymous, and the private
// pages of files.
void read_memory(pid_t pid, Frame& f) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        long kb = 0;
        words >> key >> kb;
        if (key == "Rss:") f.rss_kb = kb;
        if (key == "Anonymous:") f.private_kb = kb;
        if (key == "Private_Clean:" || key == "Private_Dirty:") f.clean_kb += kb;
    }
}

// The program started in a pseudo-terminal of 80 x 25 until its output falls
// quiet; its memory then, before it is ended.
Frame first_frame(const Args& args) {
    Frame f;
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int fd = -1;
    auto argv = c_args(args);
    const auto start = Clock::now();
    const pid_t pid = ::forkpty(&fd, nullptr, nullptr, &ws);
    if (pid < 0) return f;
    if (pid == 0) {
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::unsetenv("ESCDELAY");
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    Clock::time_point last = start;
    char buf[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kQuietMs) <= 0) break;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        f.bytes += static_cast<std::size_t>(n);
        last = Clock::now();
    }
    if (f.bytes > 0) f.ms = std::chrono::duration<double, std::milli>(last - start).count();
    read_memory(pid, f);
    ::kill(pid, SIGTERM);
    // Whatever it writes as it ends is drained, so that it is never blocked.
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::read(fd, buf, sizeof buf) <= 0) break;
    }
    ::waitpid(pid, nullptr, 0);
    ::close(fd);
    return f;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The run whose private memory is the median, for its figures together.
Frame median_memory(std::vector<Frame> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Frame& a, const Frame& b) { return a.private_kb < b.private_kb; });
    return runs[runs.size() / 2];
}

void report(const char* what, double ours, double theirs, const char* unit, double limit) {
    const double ratio = theirs > 0 ? ours / theirs : 0;
    std::printf("%-42s %10.3f %-2s %10.3f %-2s  ratio %5.2f  limit %4.2f  %s\n", what, ours, unit,
                theirs, unit, ratio, limit, ratio <= limit ? "holds" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string pelverin = argc > 1 ? argv[1] : default_binary(argv[0]);
    const Args payment{pelverin, "payment", "--amount", "100000", "--rate", "8", "--term", "360"};
    const Args version{"dialog", "--version"};
    const Args menu{pelverin};
    const Args dialog_menu{"dialog", "--menu", "Main Menu", "25", "80", "6",
                           "1", "Payment Information", "2", "Balance Remaining",
                           "3", "Loan Comparison Table", "4", "Compare Payback",
                           "5", "Drop-In to Principle", "6", "Quit"};
    if (answer_ms(payment) < 0) {
        std::fprintf(stderr, "bench_startup: %s payment did not answer\n", pelverin.c_str());
        return 1;
    }
    if (answer_ms(version) < 0) {
        std::fprintf(stderr, "bench_startup: no dialog on PATH (Debian package dialog)\n");
        return 1;
    }

    // Side by side, one run of each in turn, so that the machine's moods fall on both.
    std::vector<double> ours, theirs;
    for (int i = 0; i < kAnswerRuns; ++i) {
        ours.push_back(answer_ms(payment));
        theirs.push_back(answer_ms(version));
    }
    std::vector<double> our_frames, their_frames;
    std::vector<Frame> our_runs, their_runs;
    for (int i = 0; i < kFrameRuns; ++i) {
        our_runs.push_back(first_frame(menu));
        their_runs.push_back(first_frame(dialog_menu));
        our_frames.push_back(our_runs.back().ms);
        their_frames.push_back(their_runs.back().ms);
    }
    const Frame our_frame = median_memory(our_runs), their_frame = median_memory(their_runs);

    std::printf("%-42s %13s %13s\n", "", "pelverin", "dialog");
    report("answer, best (payment/--version)", *std::min_element(ours.begin(), ours.end()),
           *std::min_element(theirs.begin(), theirs.end()), "ms", 2.0);
    report("answer, median", median(ours), median(theirs), "ms", 2.0);
    report("first frame, best (menu/--menu)",
           *std::min_element(our_frames.begin(), our_frames.end()),
           *std::min_element(their_frames.begin(), their_frames.end()), "ms", 1.0);
    report("first frame, median", median(our_frames), median(their_frames), "ms", 1.0);
    report("private memory at the first frame, median", static_cast<double>(our_frame.private_kb),
           static_cast<double>(their_frame.private_kb), "kB", 1.0);
    report("resident memory at the first frame, median", static_cast<double>(our_frame.rss_kb),
           static_cast<double>(their_frame.rss_kb), "kB", 1.5);
    std::printf("private pages of files (no limit): pelverin %ld kB, dialog %ld kB\n",
                our_frame.clean_kb - our_frame.private_kb,
                their_frame.clean_kb - their_frame.private_kb);
    std::printf("first frame bytes: pelverin %zu, dialog %zu\n", our_frame.bytes,
                their_frame.bytes);
    return 0;
}
