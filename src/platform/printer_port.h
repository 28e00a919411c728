#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// One print job on its way to the printer: bytes in, then finish() hands them
// over. A job dropped without finish() is abandoned.
class PrintJob {
  public:
    virtual ~PrintJob() = default;
    virtual bool write(std::string_view bytes) = 0;
    // Completes the job; false (with error() set) when the printer did not take it.
    virtual bool finish() = 0;
    virtual std::string error() const = 0;
};

// The first parallel port, LPT1, as this machine really has it.
class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    // The BIOS printer status of the port: 144 (selected, not busy, no error)
    // when the destination can take a job now.
    virtual int status() = 0;
    bool ready() { return status() == 144; }
    // Starts a job; nullptr (with `error` filled) when the destination cannot be opened.
    virtual std::unique_ptr<PrintJob> open(std::string& error) = 0;
    // Where the bytes go, for messages ("/dev/usb/lp0", "|lp -o raw").
    virtual std::string describe() const = 0;
};

}  // namespace platform
