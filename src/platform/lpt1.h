#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_port.h"

namespace platform {

// The BIOS printer status bytes this port reports (bit 7 not busy, bit 5 paper
// out, bit 4 selected, bit 3 I/O error).
inline constexpr int kPrinterStatusReady = 0x90;  // 144: selected, not busy, no error
inline constexpr int kPrinterStatusBusy = 0x10;   // selected but busy: the device is in use
inline constexpr int kPrinterStatusAbsent =
    0x30;  // nothing attached: no device, no command, no folder
inline constexpr int kPrinterStatusError =
    0x08;  // there, but it cannot be written (permissions, a folder)

// LPT1 on Linux, set by one text (the environment variable PELVERIN_LPT1):
//
//   "/dev/usb/lp0"   a printer device: each job is written to it;
//   "/tmp/lpt1.prn"  a plain file that collects the printer's bytes, each job
//                    appended;
//   "|lp -o raw"     a command that receives each job on its standard input. The
//                    text after "|" is split into words at blanks ('...' and "..."
//                    group words with blanks) and run directly, searched on PATH,
//                    never through a shell. Its standard output is discarded; the
//                    first line of its error output explains a failure.
//   empty / unset    "|lp -o raw" when lp is on PATH (CUPS, which honours PRINTER
//                    and LPDEST), else /dev/lp0 when it exists, else no printer.
//
// status() is 144 when the destination can take a job now: the device opens for
// writing without waiting, the file's folder exists and is writable (a missing
// path under /dev/ is a missing device, never a file to create), the command is
// found on PATH. Otherwise it is one of the other printer_status_* values.
//
// A job collects its bytes and hands them over in finish(), so a job dropped
// unfinished sends nothing. finish() fails on a write that did not complete, on
// a stall (no byte taken, or a command still running after its input ended,
// for `stall`), and on a command that exits with a non-zero status or is ended
// by a signal. A job appended to a plain file that fails or is cancelled is
// taken back: the file is cut to the length it had before the job. A command
// that is cancelled, stalls or is left behind by an exception is ended:
// SIGTERM, then SIGKILL once `grace` is over; it never outlives its job.
struct Lpt1Timeouts {
    std::chrono::milliseconds stall{30'000};
    std::chrono::milliseconds grace{300};
};

class Lpt1Port : public PrinterPort {
  public:
    enum class Kind { none, path, command };

    explicit Lpt1Port(std::string_view setting, Lpt1Timeouts timeouts = {});

    int status() override;
    std::string setting_problem() const override;
    std::unique_ptr<PrintJob> open(std::string& error) override;
    std::string describe() const override;

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    const std::vector<std::string>& command() const { return command_; }

  private:
    Kind kind_ = Kind::none;
    std::string setting_;
    Lpt1Timeouts timeouts_;
    std::string path_;
    std::vector<std::string> command_;
};

// The port as PELVERIN_LPT1 sets it.
std::unique_ptr<PrinterPort> make_lpt1_from_environment();

}  // namespace platform
