#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spooler {

// DOS error codes the print spooler answers with.
inline constexpr int kDosOk = 0;
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosQueueFull = 8;
inline constexpr int kDosNotReady = 21;
inline constexpr int kDosGeneralFailure = 31;

// The background print spooler behind INT 2Fh, AH = 01h: files queued by name,
// printed in order, the queue held while it is read.
class Spooler {
  public:
    virtual ~Spooler() = default;
    virtual bool installed() = 0;
    // Queues a file for printing; kDosOk or the DOS error code of the refusal.
    virtual int submit(const std::string& file) = 0;
    // Takes the queued files whose names match `pattern` (DOS wildcards) off the
    // queue; kDosFileNotFound when none does.
    virtual int remove(const std::string& pattern) = 0;
    virtual void cancel_all() = 0;
    // Holding stops the printing of the queue until it is released.
    virtual void hold() = 0;
    virtual void release() = 0;
    // The queued files' names, the one printing (or next to print) first.
    virtual std::vector<std::string> queue() = 0;
    // How many queued files the printer failed on.
    virtual int errors() = 0;
};

// Whether a file name matches a DOS wildcard pattern: the name and the
// extension (after the last dot) are matched apart, "*" matching the rest of
// its part and "?" one character or the end of the part; letters match in
// either case. Only the file's own name is matched, not its folder.
bool dos_name_matches(std::string_view pattern, std::string_view name);

}  // namespace spooler
