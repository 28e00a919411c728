#pragma once

#include "platform/pc/machine.h"

namespace platform::pc {

// The emulated PC as a test programs it.
class FakeMachine : public Machine {};

}  // namespace platform::pc
