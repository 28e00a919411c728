#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf_table.h"
#include "platform/name_index.h"

namespace platform {

inline constexpr std::string_view kPrinterTableFile = "PRCODES.DBF";
inline constexpr std::string_view kPrinterIndexFile = "PRCODES.NTX";
inline constexpr std::string_view kPrinterMemFile = "PRNTR.MEM";

// The folder of the data installed with the program: $PELVERIN_DATA when that
// is set and not empty; else share/pelverin of the installation the running
// program belongs to (found from the program's own path, the layout fixed at
// build time from the install prefix); else, for a program run from its build
// tree, the data/ folder of the sources.
std::filesystem::path installed_data_dir();

// `folder/name`, matching the name without regard to case when nothing has
// exactly that name (files copied from DOS often arrive in lower case);
// nullopt when there is nothing of that name. What is found need not be a
// regular file: the readers refuse anything else with a clear error.
std::optional<std::filesystem::path> find_in_folder(const std::filesystem::path& folder,
                                                    std::string_view name);

// Where a data file is read from: the working directory first, then the
// installed data folder.
std::optional<std::filesystem::path> find_data_file(const std::filesystem::path& workdir,
                                                    std::string_view name);

// The name index belongs beside the table it orders; it is written there when
// that folder can be written and is not the installed data folder. nullopt
// means it is never written: an index there that matches is still used,
// otherwise the order is kept in memory.
std::optional<std::filesystem::path> index_path_for(const std::filesystem::path& dbf);

// The printer models, open for the printer list: the table, its name order and
// the three fields the list uses. Positions are positions in name order.
struct PrinterTable {
    std::filesystem::path dbf;  // the file that was read
    DbfTable table;
    NameOrder index;
    int name_field = -1;
    int compr_field = -1;
    int setup_field = -1;

    int size() const { return static_cast<int>(index.order.size()); }
    const std::string& name(int position) const { return field(position, name_field); }
    const std::string& compr(int position) const { return field(position, compr_field); }
    const std::string& setup(int position) const { return field(position, setup_field); }
    // The nearest-match rule over the names (see seek_nearest).
    int seek(std::string_view key) const;
    // The jump by first letter from `current` (see jump_by_letter).
    int jump(int current, char letter) const;

  private:
    const std::string& field(int position, int f) const {
        return table.records[index.order[position]][f];
    }
};

// Either the printer models or a one-line text for the error box saying what
// is wrong ("PRCODES.DBF: file not found", "PRCODES.DBF: no field PR_SETUP", ...).
struct PrinterTableResult {
    std::optional<PrinterTable> printers;
    std::string error;

    bool ok() const { return printers.has_value(); }
};

// Finds PRCODES.DBF (working directory, then the installed copy), reads it,
// checks for the character fields PR_NAME, PR_COMPR and PR_SETUP and opens its
// name index beside it (reused, built or rebuilt as needed, or kept in memory;
// never written into the installed data folder).
PrinterTableResult open_printer_table(const std::filesystem::path& workdir);

}  // namespace platform
