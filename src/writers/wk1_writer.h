#pragma once

#include <string>
#include <string_view>

#include "platform/atomic_file.h"
#include "values/date.h"
#include "values/value.h"

namespace writers {

// Record types of the Lotus 1-2-3 release 2 worksheet format that we write.
inline constexpr int kWk1Bof = 0;
inline constexpr int kWk1Eof = 1;
inline constexpr int kWk1Colw1 = 8;
inline constexpr int kWk1Number = 14;
inline constexpr int kWk1Label = 15;

// Cell format bytes: protected with the sheet's default format, and protected
// with the long international date (month/day/year).
inline constexpr int kWk1FormatDefault = 255;
inline constexpr int kWk1FormatDate = 249;

// Labels longer than this are cut; 1-2-3 refuses longer cell texts.
inline constexpr std::size_t kWk1LabelMax = 238;

// The record writer: one worksheet file open at a time. The records are kept in
// memory and the file is written whole when it is closed, under a temporary
// name in the same folder that replaces the old file only when every byte is on
// the disk, so a failed write never destroys what was there.
class Wk1Writer {
  public:
    // Creates the file (replacing an existing one when closed) and writes the
    // BOF record. False when the file cannot be created; error() says why.
    // Blanks around the name are not part of the file name.
    bool CREATE123(std::string_view name);
    // Starts a worksheet kept in memory only, for a caller that puts the bytes
    // somewhere itself: CLOSE123 writes no file, and bytes() holds the sheet.
    void open_in_memory();
    // A COLW1 record: `width` characters for `column`.
    void WIDTH123(int column, int width);
    // One cell: a label for a text, a number, or a date serial with the date
    // format. The empty date has no serial and writes nothing, and so do numbers
    // that are not finite.
    void WRITE123(int row, int column, const values::Value& value);
    // A cell record: format byte, column, row, then the value bytes.
    void CELL123(int type, int format, int row, int column, std::string_view value_bytes);
    // A record header (type, length of `data`) followed by `data`.
    void PUT123(int type, std::string_view data);
    // Writes the EOF record and puts the file on the disk. False when any byte
    // could not be written (the old file, if any, is then unchanged); error()
    // says why. Nothing is open afterwards either way.
    bool CLOSE123();

    bool is_open() const { return open_; }
    const std::string& error() const { return error_; }
    // The last file was given up waiting for its reader (platform/write_wait.h).
    bool cancelled() const { return file_.cancelled(); }
    // The records of the file being written, or of the last one closed.
    const std::string& bytes() const { return bytes_; }

  private:
    platform::AtomicFile file_;
    bool open_ = false;
    bool in_memory_ = false;
    std::string bytes_;
    std::string error_;
};

// The 8 bytes of `number` as an IEEE 754 double, low byte first.
std::string D2BIN(double number);

// The worksheet's serial of a date: days from 1 January 1900, plus 2.
double wk1_date_serial(const values::Date& date);

}  // namespace writers
