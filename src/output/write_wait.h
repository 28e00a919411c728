#pragma once

#include <optional>
#include <string>

#include "platform/write_wait.h"
#include "screen/guards.h"
#include "shell/app.h"

namespace output {

// What the screens show while one of their files waits for its reader (a FIFO
// named as a report, a worksheet or PRNTR.MEM): a notice that names the file,
// as the printer's job has its own, until the reader comes or Esc gives the
// write up. The screen under the notice comes back either way.
class ScreenWriteWait : public platform::WriteWait {
  public:
    explicit ScreenWriteWait(shell::App& app) : app_(app) {}
    void begin(const std::string& target) override;
    bool cancel() override;
    void end() override;

  private:
    shell::App& app_;
    std::optional<screen::SavedScreen> covered_;
    std::optional<screen::CursorFor> cursor_;
};

// The notice, for the file named `name`.
std::string waiting_notice(const std::string& name);

}  // namespace output
