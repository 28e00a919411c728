#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "cli/batch_reader.h"
#include "cli/cli.h"
#include "fuzz/harnesses.h"

namespace fuzz {

namespace {

constexpr std::string_view kKeys[] = {"amount", "rate", "term", "first", "schedule"};

// Bytes accepted and dropped.
class Drop : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

// The batch input reader on any bytes, with a short line limit: every line is
// taken or refused on its own, in order, within the limit; then the whole of
// `pelverin batch payment` answers the same bytes with a status of 0 or 2.
int batch_input(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::istringstream in(bytes);
        cli::BatchReader reader(
            in,
            [](std::string_view key) -> std::optional<std::string> {
                for (std::string_view k : kKeys)
                    if (k == key) return std::nullopt;
                return "no option";
            },
            64);
        cli::BatchRecord record;
        std::size_t last = 0;
        std::size_t lines = 1;
        for (char c : bytes) lines += c == '\n' ? 1 : 0;
        while (reader.next(record)) {
            check(record.line > last, "lines come in order");
            check(record.line <= lines, "no line past the input's");
            last = record.line;
            check(record.refused.empty() || record.fields.empty(), "a refused line gives no fields");
            for (const auto& [key, value] : record.fields) {
                check(key.size() <= 64 && value.size() <= 64, "fields within the line limit");
                bool known = false;
                for (std::string_view k : kKeys) known = known || k == key;
                check(known, "a taken field names an option");
            }
        }
    }
    if (size <= 4096) {
        std::istringstream in(bytes);
        Drop drop;
        std::ostream out(&drop), err(&drop);
        const int status = cli::run({"pelverin", "batch", "payment", "--schedule", "--format",
                                     size % 2 == 0 ? "csv" : "json"},
                                    {.out = out, .err = err, .in = &in});
        check(status == 0 || status == 2, "batch answers or refuses, nothing else");
    }
    return 0;
}

}  // namespace fuzz
