#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Where each harness starts from: the shipped printer table and the files and
// inputs the tests use (tables, indexes, PRNTR.MEM files, terminal key
// sequences, form keys, numbers with their pictures).
std::vector<std::string> seeds(std::string_view harness);

}  // namespace fuzz
