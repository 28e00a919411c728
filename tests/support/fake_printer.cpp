#include "support/fake_printer.h"

namespace testing_support {

namespace {
class Job : public platform::PrintJob {
  public:
    explicit Job(FakePrinter& p) : p_(p) {}
    bool write(std::string_view bytes) override {
        data_ += bytes;
        return true;
    }
    bool finish() override {
        p_.printed += data_;
        ++p_.jobs;
        return true;
    }
    std::string error() const override { return {}; }

  private:
    FakePrinter& p_;
    std::string data_;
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
