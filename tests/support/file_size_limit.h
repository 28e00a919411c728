#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testing_support {

// Lets writes to regular files fail past `bytes` for the life of the object
// (SIGXFSZ ignored, so that the write itself fails); ok() says it took hold.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
        held_ = true;
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit() {
        if (!held_) return;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

  private:
    rlimit old_{};
    bool held_ = false;
    void (*old_handler_)(int) = nullptr;
    bool ok_ = false;
};

}  // namespace testing_support
