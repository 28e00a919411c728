// Writes the printer table shipped with Pelverin, PRCODES.DBF, as a dBase III
// table. The output is the same byte for byte on every run (the header's
// "last update" date is fixed), so the file in data/ can be regenerated and
// compared:
//
//     make_prcodes data/PRCODES.DBF
//
// PR_COMPR is sent before a printed report (switch to compressed print, so a
// wide schedule fits the page); PR_SETUP is sent after it (back to the
// printer's normal set-up).

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Field {
    const char* name;
    unsigned length;
};

constexpr Field kFields[] = {{"PR_NAME", 25}, {"PR_COMPR", 40}, {"PR_SETUP", 40}};

struct Model {
    std::string_view name;
    std::string_view compr;
    std::string_view setup;
};

// ESC = \x1B, SI = \x0F (condensed), DC2 = \x12 (condensed off / 10 cpi on
// IBM printers), GS = \x1D and RS = \x1E (17.1 and 10 cpi in Okidata's own mode).
// Kept in no particular order: the list shows them through the name index.
constexpr Model kModels[] = {
    {"Epson FX-80/FX-86e", "\x0F", "\x1B@"},
    {"IBM Proprinter II/III", "\x0F", "\x12"},
    {"HP LaserJet II/III", "\x1B(s16.66H",
     "\x1B"
     "E"},
    {"Text only (no codes)", "", ""},
    {"Okidata Microline 320", "\x1D", "\x1E"},
    {"Epson LQ-570 (ESC/P2)", "\x1BP\x0F", "\x1B@"},
    {"Star NX-1000", "\x0F", "\x1B@"},
    {"HP DeskJet 500", "\x1B&k2S",
     "\x1B"
     "E"},
    {"Panasonic KX-P1124", "\x0F", "\x1B@"},
    {"Citizen 120D", "\x0F", "\x1B@"},
    {"NEC Pinwriter P6", "\x0F", "\x1B@"},
    {"Epson LX-810", "\x0F", "\x1B@"},
    {"HP LaserJet landscape", "\x1B&l1O\x1B(s0p16.66h8.5v0T",
     "\x1B"
     "E"},
    {"Star LC-10", "\x0F", "\x1B@"},
    {"IBM Graphics Printer", "\x0F", "\x12"},
};

void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool put_field(std::string& out, std::string_view value, unsigned length) {
    if (value.size() > length) return false;
    out += value;
    out.append(length - value.size(), ' ');
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_prcodes OUTPUT.DBF\n");
        return 2;
    }
    constexpr unsigned kFieldCount = sizeof kFields / sizeof kFields[0];
    unsigned record_length = 1;
    for (const Field& f : kFields) record_length += f.length;
    const unsigned header_length = 32 + 32 * kFieldCount + 1;
    const auto record_count = static_cast<std::uint32_t>(sizeof kModels / sizeof kModels[0]);

    std::string out;
    out.push_back(0x03);                    // dBase III, no memo file
    out += std::string("\x5F\x06\x01", 3);  // last update 1995-06-01, fixed for reproducibility
    put_le(out, record_count, 4);
    put_le(out, header_length, 2);
    put_le(out, record_length, 2);
    out.append(20, '\0');
    for (const Field& f : kFields) {
        std::string descriptor(32, '\0');
        descriptor.replace(0, std::string_view(f.name).size(), f.name);
        descriptor[11] = 'C';
        descriptor[16] = static_cast<char>(f.length);
        out += descriptor;
    }
    out.push_back(0x0D);
    for (const Model& m : kModels) {
        out.push_back(' ');
        if (!put_field(out, m.name, kFields[0].length) ||
            !put_field(out, m.compr, kFields[1].length) ||
            !put_field(out, m.setup, kFields[2].length)) {
            std::fprintf(stderr, "make_prcodes: a value of \"%.*s\" is too long\n",
                         static_cast<int>(m.name.size()), m.name.data());
            return 1;
        }
    }
    out.push_back(0x1A);

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_prcodes: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %u printer models, %zu bytes\n", argv[1], record_count, out.size());
    return 0;
}
