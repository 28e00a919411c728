/*
 * Builds a worksheet as a run of records in one string, bytes_, and hands it to the file in a
 * single write at the close. CREATE123 or open_in_memory comes first, since both empty that string
 * and put the BOF record in it. Cells pass from WRITE123 through CELL123 to PUT123, which sets the
 * type and length before the data.
 */
#include "writers/wk1_writer.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "values/date.h"
#include "values/number_format.h"

namespace writers {

namespace {

// Low byte first whatever the host's order: 1030 (0x0406) goes out as 06 04.
void put16(std::string& out, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put8(std::string& out, int value) {
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(value)));
}

}  // namespace

bool Wk1Writer::CREATE123(std::string_view name) {
    bytes_.clear();
    error_.clear();
    in_memory_ = false;
    open_ = file_.open(values::trim(name));
    if (!open_) {
        error_ = file_.error();
        return false;
    }
    std::string version;
    put16(version, 1030);
    PUT123(kWk1Bof, version);
    return true;
}

void Wk1Writer::open_in_memory() {
    file_.abandon();
    bytes_.clear();
    error_.clear();
    in_memory_ = true;
    open_ = true;
    std::string version;
    put16(version, 1030);
    PUT123(kWk1Bof, version);
}

void Wk1Writer::WIDTH123(int column, int width) {
    std::string data;
    put16(data, column);
    put8(data, width);
    PUT123(kWk1Colw1, data);
}

void Wk1Writer::WRITE123(int row, int column, const values::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        // The apostrophe is the 1-2-3 prefix of a left-aligned label and the zero byte ends it, so
        // a cut text makes 5 + 1 + 238 + 1 = 245 bytes of data.
        std::string label = "'";
        label += std::string_view(*text).substr(0, kWk1LabelMax);
        label.push_back('\0');
        CELL123(kWk1Label, kWk1FormatDefault, row, column, label);
    } else if (const auto* number = std::get_if<double>(&value)) {
        // 1-2-3 reads NaN and infinity patterns as ERR / NA cells, which the
        // table never means.
        if (!std::isfinite(*number)) return;
        CELL123(kWk1Number, kWk1FormatDefault, row, column, D2BIN(*number));
    } else if (const auto* date = std::get_if<values::Date>(&value)) {
        if (date->empty()) return;
        CELL123(kWk1Number, kWk1FormatDate, row, column, D2BIN(wk1_date_serial(*date)));
    }
}

void Wk1Writer::CELL123(int type, int format, int row, int column, std::string_view value_bytes) {
    std::string data;
    data.reserve(5 + value_bytes.size());
    put8(data, format);
    put16(data, column);
    put16(data, row);
    data += value_bytes;
    PUT123(type, data);
}

void Wk1Writer::PUT123(int type, std::string_view data) {
    // With nothing open the record is dropped silently, so cells written after a failed CREATE123
    // leave no bytes.
    if (!open_) return;
    put16(bytes_, type);
    put16(bytes_, static_cast<int>(data.size()));
    bytes_ += data;
}

bool Wk1Writer::CLOSE123() {
    if (!open_) return false;
    PUT123(kWk1Eof, {});
    // Cleared after the EOF record, which PUT123 would otherwise drop, and before the returns
    // below, so that each leaves the sheet closed.
    open_ = false;
    if (in_memory_) return true;
    if (file_.write(bytes_) && file_.commit()) return true;
    error_ = file_.error();
    file_.abandon();
    return false;
}

std::string D2BIN(double number) {
    auto bits = std::bit_cast<std::uint64_t>(number);
    std::string out(8, '\0');
    for (auto& byte : out) {
        byte = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    return out;
}

double wk1_date_serial(const values::Date& date) {
    // 1-2-3 counts 1900 as a leap year, hence 2 and not 1 from 1 March 1900 on.
    static const values::Date base = *values::Date::from_ymd(1900, 1, 1);
    // 1 March 1900 is 59 days after the base, so its serial is 61.
    return static_cast<double>(date - base + 2);
}

}  // namespace writers
