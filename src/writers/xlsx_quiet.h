#pragma once

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace writers::xlsx {

// libxlsxwriter writes its errors to standard error itself ("[ERROR] ..."),
// beside the program's own message of the same fault: while an object of
// this class lives, the C library's stderr, which the library reads at each
// message, is a buffer of the object's, dropped with it. A workbook is made
// on one thread at a time, and the program's own messages go through
// std::cerr, which keeps its stream.
class LibraryQuiet {
  public:
    LibraryQuiet() : held_(::open_memstream(&text_, &size_)) {
        if (held_) saved_ = std::exchange(stderr, held_);
    }
    ~LibraryQuiet() {
        if (!held_) return;
        stderr = saved_;
        std::fclose(held_);
        std::free(text_);
    }
    LibraryQuiet(const LibraryQuiet&) = delete;
    LibraryQuiet& operator=(const LibraryQuiet&) = delete;

  private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    FILE* held_;
    FILE* saved_ = nullptr;
};

}  // namespace writers::xlsx
