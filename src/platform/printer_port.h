#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Asked again and again while a job is handed over (about ten times a second
// while the printer is slow): true cancels the job. It may throw, when the
// program is being ended; the job is then stopped as on a cancel and the
// exception goes on.
using JobWatch = std::function<bool()>;

// One print job on its way to the printer: bytes in, then finish() hands them
// over. A job dropped without finish() is abandoned.
class PrintJob {
  public:
    virtual ~PrintJob() = default;
    virtual bool write(std::string_view bytes) = 0;
    // Completes the job; false (with error() set) when the printer did not take
    // it, or `watch` cancelled it.
    virtual bool finish(const JobWatch& watch = {}) = 0;
    virtual std::string error() const = 0;
    // finish() ended because `watch` cancelled the job.
    virtual bool cancelled() const { return false; }
};

// The first parallel port, LPT1, as this machine really has it.
class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    // The BIOS printer status of the port: 144 (selected, not busy, no error)
    // when the destination can take a job now.
    virtual int status() = 0;
    bool ready() { return status() == 144; }
    // Why the port's setting can never print, however long one waits (no
    // command, a command that is not installed, no printer at all); empty
    // when it names a printer.
    virtual std::string setting_problem() const { return {}; }
    // Starts a job; nullptr (with `error` filled) when the destination cannot be opened.
    virtual std::unique_ptr<PrintJob> open(std::string& error) = 0;
    // Where the bytes go, for messages ("/dev/usb/lp0", "|lp -o raw").
    virtual std::string describe() const = 0;
};

}  // namespace platform
