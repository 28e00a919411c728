/*
 * Passes file operations on to the system after asking a replaceable hook whether they should fail
 * instead. The hook is one global for the whole process, guarded by a mutex, and a failure it
 * orders looks to the caller like the system's own: -1 with errno set.
 */
#include "platform/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex g_mutex;
FileFaults g_faults;

// The error the faults in force give `call`, 0 for none.
int fault_for(FileCall call) {
    // The hook runs with the lock held, so it must neither call set_file_faults nor make one of
    // these file calls itself: the mutex is not recursive.
    std::lock_guard lock(g_mutex);
    return g_faults ? g_faults(call) : 0;
}

template <typename T>
T failed(int err) {
    errno = err;
    return static_cast<T>(-1);
}

}  // namespace

FileFaults set_file_faults(FileFaults faults) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_faults, std::move(faults));
}

namespace file_call {

int create(const char* path, int flags, mode_t mode) {
    if (const int err = fault_for(FileCall::create)) return failed<int>(err);
    return ::open(path, flags, mode);
}

ssize_t write(int fd, const void* data, std::size_t size) {
    if (const int err = fault_for(FileCall::write)) return failed<ssize_t>(err);
    return ::write(fd, data, size);
}

int flush(int fd) {
    if (const int err = fault_for(FileCall::flush)) return failed<int>(err);
    return ::fsync(fd);
}

int close(int fd) {
    const int err = fault_for(FileCall::close);
    const int result = ::close(fd);
    return err != 0 ? failed<int>(err) : result;
}

int rename(const char* from, const char* to) {
    if (const int err = fault_for(FileCall::rename)) return failed<int>(err);
    return std::rename(from, to);
}

int truncate(int fd, off_t length) {
    if (const int err = fault_for(FileCall::truncate)) return failed<int>(err);
    return ::ftruncate(fd, length);
}

int sync_folder(const char* folder) {
    if (const int err = fault_for(FileCall::sync_folder)) return failed<int>(err);
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int result = ::fsync(fd);
    // Kept across the close, which may change errno, so that the caller reads why fsync failed.
    const int err = errno;
    ::close(fd);
    errno = err;
    return result;
}

}  // namespace file_call

}  // namespace platform
