#pragma once

namespace platform::pc {

// The emulated PC that the DOS, BIOS, mouse and spooler routines speak to:
// interrupts with registers in and out, the BIOS data and ROM areas, the
// ports. HostMachine answers from this machine, FakeMachine is programmed by
// tests.
class Machine {
  public:
    virtual ~Machine() = default;
};

}  // namespace platform::pc
