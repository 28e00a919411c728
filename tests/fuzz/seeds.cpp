/*
 * Builds starting inputs for the fuzz harnesses, as raw bytes laid out the way each harness reads
 * them. seeds() picks a builder by harness name; the builders assemble their bytes in code, read
 * the shipped table, or let the program's own writers make them. Several put cut or malformed
 * variants next to well-formed ones, so that fuzzing starts near the error paths too. A change to
 * the layout a harness reads needs the same change in its builder.
 */
#include "fuzz/seeds.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "fuzz/fixtures.h"
#include "platform/dbf_fixture.h"
#include "platform/mem_file.h"
#include "platform/name_index.h"
#include "screen/keys.h"
#include "terminal/key_decode.h"
#include "support/temp_dir.h"

namespace fuzz {

namespace {

using testing_support::dbf_bytes;

std::vector<std::string> table_seeds() {
    std::vector<std::string> out;
    const std::string shipped =
        testing_support::read_file(std::filesystem::path(PELVERIN_SOURCE_DIR) / "data/PRCODES.DBF");
    if (!shipped.empty()) out.push_back(shipped);
    out.push_back(indexed_table().bytes);
    out.push_back(dbf_bytes(testing_support::printer_fields(),
                            {{{"Epson FX", "\x0F", "\x1B@"}}, {{"Gone", "x", "y"}, true}}, false));
    out.push_back(dbf_bytes({{"AMOUNT", 'N', 10}, {"WHEN", 'D', 8}, {"PAID", 'L', 1}},
                            {{{"  123.45", "20270115", "T"}}}));
    // Clipper keeps the high byte of a long character field's length in the
    // decimals byte.
    std::string wide = dbf_bytes({{"NOTE", 'C', 44}}, {{{"a long note"}}});
    // The first field descriptor follows the 32-byte header, with the length at offset 16 and the
    // decimals at 17: 0x2C + 256 * 0x01 makes a length of 300.
    wide[32 + 16] = 0x2C;
    wide[32 + 17] = 0x01;
    out.push_back(wide);
    return out;
}

std::vector<std::string> index_seeds() {
    const IndexedTable& t = indexed_table();
    testing_support::TempDir dir("pelverin-fuzz-seeds");
    // The index has to belong to the table that name_index() reads it against, so the file gets
    // the very bytes of indexed_table().
    testing_support::write_file(dir / "PRCODES.DBF", t.bytes);
    platform::open_name_order(t.table, dir / "PRCODES.DBF", dir / "PRCODES.NTX", "PR_NAME");
    const std::string good = testing_support::read_file(dir / "PRCODES.NTX");
    return {good, good.substr(0, 48), good.substr(0, good.size() - 4)};
}

std::string mem_entry(const std::string& name, unsigned char type, const std::string& value) {
    // The name replaces as many zero bytes as it has, so the header stays 32 long; a name past 11
    // bytes would run into the type. A 300-byte value stores 0x2C, then 0x01.
    std::string h(32, '\0');
    h.replace(0, name.size(), name);
    h[11] = static_cast<char>(type);
    h[16] = static_cast<char>(value.size() & 0xFF);
    h[17] = static_cast<char>(value.size() >> 8);
    return h + value;
}

std::vector<std::string> mem_seeds() {
    std::string error;
    const std::string prntr =
        platform::encode_mem({{"PRCODE1S", "\x1B\x0F"}, {"PRCODE1R", "\x1B@"}}, &error);
    std::string number(8, '\0');
    const auto bits = std::bit_cast<std::uint64_t>(1234.5);
    // Low byte first whatever the host's order: 1234.5 is 0x40934A0000000000, so the bytes end in
    // 4A 93 40.
    for (int i = 0; i < 8; ++i) number[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    const std::string all_types =
        mem_entry("NAME", 'C', std::string("Epson\0", 6)) + mem_entry("AMOUNT", 206, number) +
        mem_entry("WHEN", 'D', number) + mem_entry("OK", 204, "\x01") + "\x1A";
    return {prntr, all_types, prntr.substr(0, prntr.size() - 1)};
}

std::vector<std::string> key_seeds() {
    std::vector<std::string> out;
    // keys() compares its whole input with each taught sequence, so each one has to be a seed of
    // its own to reach that check.
    for (const auto& seq : terminal::key_sequences()) out.emplace_back(seq.bytes);
    for (const char* s : {"a", "\x7F", "\x1A", "\xC3\xA9", "\xE2\x96\x91", "\x1B[1;5A", "\xFF\xFE"})
        out.emplace_back(s);
    return out;
}

std::vector<std::string> form_seeds() {
    namespace key = screen::key;
    // Keys travel as single bytes that key_of() in the fields harness turns back into codes; 0x81
    // becomes F1, which fields() binds to set amount to 99.
    const std::string enter(1, static_cast<char>(key::Enter));
    const std::string home(1, static_cast<char>(key::Home));
    const std::string f1 = "\x81";
    return {
        "100000" + enter + "8" + enter + "360" + enter + "12345.67" + enter + "12" + enter +
            "01152027" + enter + "epson" + enter + "abc123" + enter,
        enter + enter + enter + enter + enter + "12312999" + enter + enter + enter,
        enter + enter + enter + enter + enter + "01013000" + enter + home + "02292024" + enter,
        "99" + f1 + std::string(1, static_cast<char>(key::Left)) + "." + "5" +
            std::string(1, static_cast<char>(key::Ins)) + "7" +
            std::string(1, static_cast<char>(key::CtrlY)) +
            std::string(1, static_cast<char>(key::Esc)),
        "-1.5" + enter + "99.99" + std::string(1, static_cast<char>(key::Tab)) +
            std::string(1, static_cast<char>(key::CtrlU)) + "\x80" +
            std::string(1, static_cast<char>(key::Backspace)) +
            std::string(1, static_cast<char>(key::Del)) +
            std::string(1, static_cast<char>(key::PgDn)),
    };
}

std::string number_picture(double value, int n, const std::string& picture,
                           const std::string& text = {}) {
    // Same order as picture() reads: the double, n, the picture up to the first newline, then the
    // text. For 7, 4, "!!!-999" and "abc123" that is 8 + 1 + 7 + 1 + 6 = 23 bytes.
    std::string out(8, '\0');
    std::memcpy(out.data(), &value, sizeof value);
    out.push_back(static_cast<char>(n));
    return out + picture + "\n" + text;
}

std::vector<std::string> picture_seeds() {
    return {
        number_picture(1234567.891, 2, "@B 99,999,999,999.99"),
        number_picture(-1234.5, 11, "999,999,999"),
        number_picture(2.675, 2, "99.99"),
        number_picture(99999999, 0, "999999999"),
        number_picture(-0.004, 3, "@B 999.99"),
        number_picture(1e15, 20, "##,###,###,###.##"),
        number_picture(std::nan(""), 2, "999.99"),
        number_picture(0.5, 6, ".99"),
        number_picture(0, 2, "@!", "epson fx"),
        number_picture(7, 4, "!!!-999", "abc123"),
    };
}

// A double's bytes and the decimals to show it with.
std::string money_seed(double value, int decimals) {
    // Nine bytes, the least money() accepts; it takes the last modulo 18, so decimals from 0 to 17
    // arrive unchanged.
    std::string out(8, '\0');
    std::memcpy(out.data(), &value, sizeof value);
    out.push_back(static_cast<char>(decimals));
    return out;
}

std::vector<std::string> money_seeds() {
    return {money_seed(733.7645738604, 2), money_seed(2.675, 2),      money_seed(-0.005, 2),
            money_seed(99999999999.995, 2), money_seed(8.00000000005, 10), money_seed(1e300, 4),
            money_seed(5e-324, 15),         money_seed(-123456.5, 0)};
}

std::vector<std::string> batch_seeds() {
    return {
        "amount,rate,term,first\n100000,8,360,02/01/2024\n5000,6.5,24,\n",
        "amount,rate,term,schedule\r\n\"1000\",5,12,true\r\n1000,\"5\"\"\",12,\r\n1,2\n",
        "{\"amount\": 1000, \"rate\": \"5\", \"term\": 12, \"first\": null}\n{\"amount\": [1]}\n",
        "{\"amount\": \"\\u0031000\", \"rate\": 5, \"term\": 3, \"schedule\": true}\n{",
        std::string("amount,rate\n1\0,2\n", 17) + std::string(100, '9') + "\n",
    };
}

}  // namespace

std::vector<std::string> seeds(std::string_view harness) {
    if (harness == "batch_input") return batch_seeds();
    if (harness == "dbf") return table_seeds();
    if (harness == "name_index") return index_seeds();
    if (harness == "mem") return mem_seeds();
    if (harness == "keys") return key_seeds();
    if (harness == "fields") return form_seeds();
    if (harness == "picture") return picture_seeds();
    if (harness == "money") return money_seeds();
    // An unknown name gives no seeds, which the corpus test reports as a failure, so a new harness
    // needs a line here as well as in all().
    return {};
}

}  // namespace fuzz
