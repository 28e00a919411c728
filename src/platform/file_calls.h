#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace platform {

// The calls that put a file's bytes on the disk, in one place, so that a test or
// a long soak can make any of them fail the way a full disk or a failing device
// does. Every writer of the program (report and print files, worksheets,
// PRNTR.MEM, the name index, the printer port) goes through them.
enum class FileCall { create, write, flush, close, rename, truncate, sync_folder };

// Decides each call before it is made: 0 lets it run, an errno value (ENOSPC,
// EIO, ...) makes it fail with that error. It runs on the thread that makes the
// call.
using FileFaults = std::function<int(FileCall)>;

// Installs `faults` for every call from now on (empty: none) and gives back the
// ones that were in force.
FileFaults set_file_faults(FileFaults faults);

// Faults in force for the life of the object.
class FileFaultsScope {
  public:
    explicit FileFaultsScope(FileFaults faults) : old_(set_file_faults(std::move(faults))) {}
    ~FileFaultsScope() { set_file_faults(std::move(old_)); }
    FileFaultsScope(const FileFaultsScope&) = delete;
    FileFaultsScope& operator=(const FileFaultsScope&) = delete;

  private:
    FileFaults old_;
};

// The calls themselves; each returns -1 with errno set as the system call does.
// A failed close has closed the descriptor all the same, as close(2) does.
namespace file_call {
int create(const char* path, int flags, mode_t mode);  // open(2) of a file to write
ssize_t write(int fd, const void* data, std::size_t size);
int flush(int fd);  // fsync(2)
int close(int fd);
int rename(const char* from, const char* to);
int truncate(int fd, off_t length);  // ftruncate(2)
// fsync(2) of a folder, so that a rename in it lasts: the folder is opened,
// synced and closed again.
int sync_folder(const char* folder);
}  // namespace file_call

}  // namespace platform
