#pragma once

#include <map>
#include <string>
#include <vector>

#include "spooler/spooler.h"

namespace spooler {

// A spooler that tests program: whether it is installed, the files it refuses
// (with their codes), the queue and its error count. Every file it takes joins
// the end of the queue; `print_one` prints the file at the head unless the
// queue is held.
class FakeSpooler : public Spooler {
  public:
    bool is_installed = true;
    std::map<std::string, int> refused;  // file name -> DOS error code
    std::vector<std::string> files;      // the queue, head first
    std::vector<std::string> printed;
    int error_count = 0;
    bool held = false;

    bool installed() override { return is_installed; }
    int submit(const std::string& file) override;
    int remove(const std::string& pattern) override;
    void cancel_all() override { files.clear(); }
    void hold() override { held = true; }
    void release() override { held = false; }
    std::vector<std::string> queue() override { return files; }
    int errors() override { return error_count; }

    // Prints the head of the queue; false when held or empty.
    bool print_one();
};

}  // namespace spooler
