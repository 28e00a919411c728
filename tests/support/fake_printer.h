#pragma once

#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace testing_support {

// A printer that collects every finished job in memory; `status` sets what the
// port reports (144 is ready).
class FakePrinter : public platform::PrinterPort {
  public:
    int status_value = 144;
    std::string printed;  // all finished jobs, in order
    int jobs = 0;
    // Jobs never end by themselves: each waits until it is cancelled.
    bool hold = false;

    int status() override { return status_value; }
    std::unique_ptr<platform::PrintJob> open(std::string& error) override;
    std::string describe() const override { return "test printer"; }
};

}  // namespace testing_support
