#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harnesses.h"
#include "platform/mem_file.h"

namespace fuzz {

// The memory-file reader on any bytes: what it reads of character values
// writes back to bytes that read the same again.
int mem(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const platform::MemReadResult read = platform::parse_mem(bytes);
    check(read.found, "parsed bytes were found");
    std::vector<platform::MemString> values;
    for (const auto& entry : read.entries) {
        check(!entry.name.empty() && entry.name.size() <= 10, "a name of 1 to 10 bytes");
        if (entry.type == platform::MemType::character) values.emplace_back(entry.name, entry.text);
    }
    std::string error;
    const std::string again = platform::encode_mem(values, &error);
    if (again.empty()) return 0;  // names of bytes a saved file may not hold
    const platform::MemReadResult back = platform::parse_mem(again);
    check(back.problem.empty(), "written bytes read without a problem");
    check(back.entries.size() == values.size(), "every value read back");
    for (std::size_t i = 0; i < values.size(); ++i)
        check(back.entries[i].text == values[i].second, "the same text read back");
    return 0;
}

}  // namespace fuzz
