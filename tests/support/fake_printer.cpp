#include "support/fake_printer.h"

#include <chrono>
#include <thread>

namespace testing_support {

namespace {
class Job : public platform::PrintJob {
  public:
    explicit Job(FakePrinter& p) : p_(p) {}
    bool write(std::string_view bytes) override {
        data_ += bytes;
        return true;
    }
    bool finish(const platform::JobWatch& watch) override {
        if (p_.hold) {
            // A printer that takes its time: the job waits until it is cancelled
            // (and gives up after a while when nobody can cancel it).
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!(watch && watch())) {
                if (std::chrono::steady_clock::now() > until) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            cancelled_ = true;
            return false;
        }
        p_.printed += data_;
        ++p_.jobs;
        return true;
    }
    std::string error() const override { return cancelled_ ? "cancelled" : ""; }
    bool cancelled() const override { return cancelled_; }

  private:
    FakePrinter& p_;
    std::string data_;
    bool cancelled_ = false;
};
}  // namespace

std::unique_ptr<platform::PrintJob> FakePrinter::open(std::string& error) {
    if (status_value != 144) {
        error = "printer not ready";
        return nullptr;
    }
    return std::make_unique<Job>(*this);
}

}  // namespace testing_support
