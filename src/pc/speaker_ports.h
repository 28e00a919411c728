#pragma once

#include <cstdint>

#include "pc/machine.h"

namespace pc {

// The timer's channel 2 and the speaker gate of port 61h, as a program sets them
// to sound a tone: command B6h to port 43h, the divisor to port 42h low byte
// first, bits 0 and 1 of port 61h on.
class SpeakerPorts {
  public:
    explicit SpeakerPorts(std::uint8_t port61 = 0x30) : port61_(port61) {}

    // A write to one of the three ports; true when the sound changed (it started,
    // stopped, or took another pitch while on). Other ports are not ours: false.
    bool out(std::uint16_t port, std::uint8_t value) {
        const bool was = sounding();
        const std::uint16_t old = divisor_;
        switch (port) {
            case kTimerCommandPort:
                // Channel 2, low byte then high byte.
                if ((value & 0xF0) == 0xB0) low_next_ = true;
                return false;
            case kTimerChannel2Port:
                if (low_next_)
                    latch_low_ = value;
                else
                    divisor_ = static_cast<std::uint16_t>(value << 8 | latch_low_);
                low_next_ = !low_next_;
                return sounding() && divisor_ != old;
            case kSpeakerPort:
                port61_ = value;
                return sounding() != was;
            default:
                return false;
        }
    }
    std::uint8_t in(std::uint16_t port) const { return port == kSpeakerPort ? port61_ : 0xFF; }

    bool sounding() const { return (port61_ & 3) == 3; }
    // The timer divisor in force (0 counts as 65536); the pitch is kTimerHz / divisor.
    std::uint16_t divisor() const { return divisor_; }

  private:
    std::uint8_t port61_;
    bool low_next_ = true;
    std::uint8_t latch_low_ = 0;
    std::uint16_t divisor_ = 0;
};

}  // namespace pc
