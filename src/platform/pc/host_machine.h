#pragma once

#include "platform/clock.h"
#include "platform/pc/machine.h"

namespace platform::pc {

// The emulated PC answered from the host.
class HostMachine : public Machine {
  public:
    explicit HostMachine(Clock& clock) : clock_(clock) {}

  private:
    [[maybe_unused]] Clock& clock_;
};

}  // namespace platform::pc
