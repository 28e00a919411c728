#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cli/cli.h"

namespace cli {

// Where a batch's output goes: standard output as it comes (straight to its
// descriptor when it has one, past the stream), or a file whole. After a
// failed write every later one fails too, and error() says why.
class BatchSink {
  public:
    // `output` is "-" for standard output, otherwise the file (-o).
    BatchSink(const std::string& output, const Io& io);
    ~BatchSink();
    BatchSink(const BatchSink&) = delete;
    BatchSink& operator=(const BatchSink&) = delete;

    bool ok() const { return !failed_; }
    // The next `bytes` to be written are many: their blocks claimed at once.
    void ahead(std::size_t bytes);
    bool write(std::string_view bytes);
    // The file put in place, or standard output flushed.
    bool finish();
    // Leaves a file as it was: nothing is replaced.
    void abandon();
    std::string error() const;

  private:
    struct Files;  // the file and the blocks claimed

    const Io& io_;
    bool to_file_;
    int fd_;  // standard output's descriptor, written straight; or -1
    bool failed_ = false;
    int errno_ = 0;  // why standard output failed, when the system said
    std::unique_ptr<Files> files_;
};

}  // namespace cli
