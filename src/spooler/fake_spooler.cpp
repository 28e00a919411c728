/*
 * Keeps the queue as a plain list of names: submitting appends, printing moves the first one to
 * the printed list.
 */
#include "spooler/fake_spooler.h"

#include <algorithm>

namespace spooler {

int FakeSpooler::submit(const std::string& file) {
    if (auto r = refused.find(file); r != refused.end()) return r->second;
    files.push_back(file);
    return kDosOk;
}

int FakeSpooler::remove(const std::string& pattern) {
    const auto before = files.size();
    std::erase_if(files, [&](const std::string& f) { return dos_name_matches(pattern, f); });
    // One pattern may erase several names; a single match is enough for success.
    return files.size() < before ? kDosOk : kDosFileNotFound;
}

bool FakeSpooler::print_one() {
    if (held || files.empty()) return false;
    printed.push_back(files.front());
    files.erase(files.begin());
    return true;
}

}  // namespace spooler
