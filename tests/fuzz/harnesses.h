#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The fuzz harnesses: each takes any bytes, feeds them to one reader or parser
// of the program, and aborts when what comes out breaks a rule the code
// promises. libFuzzer drives them (`make fuzz`); the test suite runs each over
// its seeds and the regression files of faults found (tests/fuzz/regressions).
namespace fuzz {

using Harness = int (*)(const std::uint8_t* data, std::size_t size);

int dbf(const std::uint8_t* data, std::size_t size);         // table files
int name_index(const std::uint8_t* data, std::size_t size);  // the name index
int mem(const std::uint8_t* data, std::size_t size);         // memory files (PRNTR.MEM)
int keys(const std::uint8_t* data, std::size_t size);        // terminal key input
int fields(const std::uint8_t* data, std::size_t size);      // date and number field entry
int picture(const std::uint8_t* data, std::size_t size);     // picture formatting
int money(const std::uint8_t* data, std::size_t size);       // fixed decimals, quick and exact
int batch_input(const std::uint8_t* data, std::size_t size); // `pelverin batch` input

struct Named {
    std::string_view name;
    Harness run;
};

// Every harness by name, in one list for the tools and the tests.
std::span<const Named> all();

// Ends the run, as a fault libFuzzer reports, when `holds` is false.
void check(bool holds, const char* what);

}  // namespace fuzz
