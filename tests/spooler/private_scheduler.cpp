/*
 * Runs a throwaway cupsd in a temporary folder and catches what it prints. The constructor does
 * the whole setup in order: port, folders, backend script, configuration, process, queue; a step
 * that fails leaves its reason in why_ and ready_ unset. A job then passes through the raw queue
 * to the capture backend, which appends it to out/printed, where output() reads it. The queue is
 * steered with the CUPS command-line tools through run(), and the backend with a flag file.
 */
#include "spooler/private_scheduler.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// Binding to port 0 makes the system choose a free port, which getsockname reads back; 0 is
// returned if either call fails.
int free_port() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool can_connect(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// The pointers lead into the strings of argv, which must live until the call returns, and the list
// must end with a null. A program name without a slash is looked up in PATH. The caller has to
// wait for the process returned.
int spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return pid;
}

void write(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

}  // namespace

PrivateScheduler::PrivateScheduler() : dir_("pelverin-cupsd") {
    const fs::path d = dir_.path();
    if (!fs::exists("/usr/sbin/cupsd")) {
        why_ = "cupsd is not installed (Debian package cups-daemon)";
        return;
    }
    port_ = free_port();
    const bool root = ::geteuid() == 0;
    for (const char* sub :
         {"spool", "spool/tmp", "cache", "state", "log", "out", "ppd", "bin", "bin/backend"})
        fs::create_directories(d / sub);
    // The scheduler runs its backend as an unprivileged user, who must reach the
    // folders and write the output.
    fs::permissions(d, fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "out"})
        fs::permissions(d / sub, fs::perms::all);
    fs::create_directory_symlink("/usr/lib/cups/daemon", d / "bin/daemon");
    fs::create_directory_symlink("/usr/lib/cups/filter", d / "bin/filter");
    // Called without arguments, a CUPS backend lists its devices; for a job, the sixth argument is
    // the file, or the data comes on standard input. For the device capture:/x/out/printed the
    // script waits while /x/out/stall exists, then appends to /x/out/printed, so successive jobs
    // add up.
    write(d / "bin/backend/capture",
          "#!/bin/sh\n"
          "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Test capture\"'; exit 0; fi\n"
          "out=${DEVICE_URI#capture:}\n"
          "while [ -e \"${out%/*}/stall\" ]; do sleep 0.05; done\n"
          "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
    fs::permissions(d / "bin/backend/capture", fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
    // It listens on the loopback address only, and the open policy lets the test's commands manage
    // the queue without a password.
    write(d / "cupsd.conf",
          "Listen 127.0.0.1:" + std::to_string(port_) +
              "\nLogLevel info\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // As root the scheduler refuses to run its backends as root: they run as lp.
    write(d / "cups-files.conf",
          std::string(root ? "User lp\nGroup lp\nSystemGroup root\n" : "") + "ServerRoot " +
              d.string() + "\nServerBin " + (d / "bin").string() + "\nRequestRoot " +
              (d / "spool").string() + "\nCacheDir " + (d / "cache").string() + "\nStateDir " +
              (d / "state").string() + "\nTempDir " + (d / "spool/tmp").string() + "\nErrorLog " +
              (d / "log/error_log").string() + "\nAccessLog " + (d / "log/access_log").string() +
              "\nPageLog " + (d / "log/page_log").string() + "\nFileDevice Yes\n");
    // With -f cupsd stays in the foreground, so pid_ remains the scheduler's own and the
    // destructor can stop it.
    pid_ = spawn({"/usr/sbin/cupsd", "-f", "-c", (d / "cupsd.conf").string(), "-s",
                  (d / "cups-files.conf").string()});
    if (pid_ < 0) {
        why_ = "cupsd could not be started";
        return;
    }
    for (int i = 0; i < 100 && !can_connect(port_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!can_connect(port_)) {
        why_ = "cupsd did not answer on its port; see its log: " +
               read_file(d / "log/error_log").substr(0, 2000);
        return;
    }
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    // This reaches libcups calls made in the test's process; the commands get the server through
    // -h in run().
    cupsSetServer(server().c_str());
    // After -p, -E enables the queue and lets it accept jobs. The second command makes it the
    // default.
    if (!run({"lpadmin", "-p", kQueue, "-E", "-v", "capture:" + (d / "out/printed").string(), "-m",
              "raw"}) ||
        !run({"lpadmin", "-d", kQueue})) {
        why_ = "lpadmin could not make the test queue (Debian package cups-client)";
        return;
    }
    ready_ = true;
}

PrivateScheduler::~PrivateScheduler() {
    // A failed spawn leaves -1, which kill would take as every process it may signal. Waiting for
    // the exit also means cupsd is gone before dir_ is destroyed.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    cupsSetServer(nullptr);
}

std::string PrivateScheduler::server() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string PrivateScheduler::output() const {
    return read_file(dir_.path() / "out/printed");
}

// Waits up to 10 s. Longer output passes too, so callers compare the content afterwards.
bool PrivateScheduler::wait_for_output(std::size_t bytes) const {
    for (int i = 0; i < 200; ++i) {
        if (output().size() >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void PrivateScheduler::stall(bool on) {
    const auto flag = dir_.path() / "out/stall";
    if (on)
        write(flag, "");
    else
        fs::remove(flag);
}

// A disabled queue still accepts jobs; they wait until it is enabled.
bool PrivateScheduler::stop_queue() {
    return run({"cupsdisable", kQueue});
}

bool PrivateScheduler::start_queue() {
    return run({"cupsenable", kQueue});
}

bool PrivateScheduler::submit_held(const std::string& file) {
    return run({"lp", "-d", kQueue, "-o", "raw", "-H", "hold", file});
}

bool PrivateScheduler::run(const std::vector<std::string>& argv) {
    std::vector<std::string> full{argv[0], "-h", server()};
    full.insert(full.end(), argv.begin() + 1, argv.end());
    const int pid = spawn(full);
    if (pid < 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
