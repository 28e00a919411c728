/*
 * Sends a batch's output to one of three places chosen in the constructor: an AtomicFile, standard
 * output's descriptor, or the stream when there is no descriptor. A failure to open, flush or
 * write sets failed_, after which write and finish do nothing but report it.
 */
#include "cli/batch_sink.h"

#include <cerrno>

#include "cli/say.h"
#include "platform/atomic_file.h"
#include "platform/block_reserve.h"
#include "platform/descriptor.h"

namespace cli {

// Members are destroyed in reverse order, so the reserve goes before the file whose descriptor it
// was given.
struct BatchSink::Files {
    platform::AtomicFile file;
    platform::BlockReserve reserve;
};

BatchSink::BatchSink(const std::string& output, const Io& io)
    : io_(io),
      to_file_(output != "-"),
      fd_(to_file_ ? -1 : io.out_fd),
      files_(std::make_unique<Files>()) {
    if (to_file_) {
        if (files_->file.open(output))
            files_->reserve = platform::BlockReserve(files_->file.descriptor());
        else
            failed_ = true;
    } else if (fd_ >= 0) {
        // What the stream holds goes first.
        if (!io_.out.flush()) failed_ = true;
        files_->reserve = platform::BlockReserve(fd_);
    }
}

// Defined here because unique_ptr needs Files complete to delete it.
BatchSink::~BatchSink() = default;

void BatchSink::ahead(std::size_t bytes) {
    files_->reserve.ahead(bytes);
}

bool BatchSink::write(std::string_view bytes) {
    if (failed_ || bytes.empty()) return !failed_;
    if (to_file_) {
        failed_ = !files_->file.write(bytes);
    } else if (fd_ >= 0) {
        errno_ = platform::write_all(fd_, bytes);
        failed_ = errno_ != 0;
    } else {
        // Zeroed first, so a stream failure that sets no errno is not blamed on an earlier error.
        errno = 0;
        io_.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        failed_ = !io_.out;
        if (failed_) errno_ = errno;
    }
    return !failed_;
}

bool BatchSink::finish() {
    if (failed_) return false;
    if (to_file_) return files_->file.commit();
    if (fd_ >= 0) return true;
    errno = 0;
    io_.out.flush();
    if (!io_.out) errno_ = errno;
    return static_cast<bool>(io_.out);
}

void BatchSink::abandon() {
    if (to_file_) files_->file.abandon();
}

std::string BatchSink::error() const {
    if (to_file_) return files_->file.error();
    return cannot_write_standard_output(errno_);
}

}  // namespace cli
