#pragma once

#include <string>

namespace platform {

// What a program on a screen does while one of its files waits for the other
// end: a FIFO that no reader holds open yet, or whose reader takes no more for
// the moment. Without one installed such a FIFO is opened and written as any
// program does, waiting as long as it takes (a script's reader comes when it
// comes); with one, the file never waits beyond what `cancel` allows.
class WriteWait {
  public:
    virtual ~WriteWait() = default;
    // The write to `target` (named as its caller named it) starts to wait.
    virtual void begin(const std::string& target) = 0;
    // Asked about every 100 ms while it waits: true gives the write up.
    virtual bool cancel() = 0;
    // The wait is over, whichever way it ended.
    virtual void end() = 0;
};

// Installs `wait` for every file written from now on (nullptr for none) and
// gives back the one in force before.
WriteWait* set_write_wait(WriteWait* wait);
// The one in force, or nullptr.
WriteWait* write_wait();

// A wait in force for the life of the object.
class WriteWaitScope {
  public:
    explicit WriteWaitScope(WriteWait& wait) : old_(set_write_wait(&wait)) {}
    ~WriteWaitScope() { set_write_wait(old_); }
    WriteWaitScope(const WriteWaitScope&) = delete;
    WriteWaitScope& operator=(const WriteWaitScope&) = delete;

  private:
    WriteWait* old_;
};

}  // namespace platform
