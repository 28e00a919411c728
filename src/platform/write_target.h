#pragma once

#include <string>
#include <utility>

namespace platform {

// Where the bytes written to a name really go, found before anything is
// created. A symlink is followed to the name it points at, so the file it names
// is replaced and the link stays; a device, FIFO or socket is written in place
// (renaming a temporary over it would destroy the node); a name of one of this
// process's open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is that
// descriptor, whatever it is open on.
struct WriteTarget {
    enum class Kind {
        file,        // a regular file or a new name: replaced whole through a temporary
        node,        // a character or block device or a FIFO: opened and written directly
        socket,      // a socket of the file system: connected to and written directly
        descriptor,  // an open descriptor of this process: written through a copy of it
        folder,      // a folder: refused
    };
    Kind kind = Kind::file;
    // The name the bytes go to, links followed (for `file`, the temporary goes
    // in this name's folder).
    std::string path;
    // For `descriptor`, its number.
    int fd = -1;
    // For an existing regular file, its permission bits, owner, group and
    // number of names, so that the new one keeps what the old one had.
    unsigned mode = 0;
    unsigned uid = 0, gid = 0;
    unsigned long links = 0;
    // For a `node`, whether it is a FIFO (not a device).
    bool fifo = false;
    bool exists = false;
};

// The folder part of a path ("." when there is none) and the name part.
std::pair<std::string, std::string> split_path(const std::string& path);

// The target of `name`; false with `err` set to an errno value when the links
// cannot be followed (a loop, a link that cannot be read) or the name cannot be
// looked up for another reason than its absence (ENOTDIR for "file/" where
// "file" is no folder, EACCES for a folder that may not be searched).
bool find_write_target(const std::string& name, WriteTarget& target, int& err);

}  // namespace platform
