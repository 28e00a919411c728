#include "platform/data_files.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

// The data folder of a program that is not installed (run from its build tree).
#ifndef PELVERIN_DATA_DIR
#define PELVERIN_DATA_DIR "data"
#endif
// The data folder of an installation, relative to the folder that holds the
// installed program: share/pelverin beside bin/ under the install prefix.
#ifndef PELVERIN_INSTALLED_DATA
#define PELVERIN_INSTALLED_DATA "../share/pelverin"
#endif

namespace platform {

namespace {

bool same_name_any_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

std::optional<std::string> character_field_problem(const DbfTable& table, std::string_view name,
                                                   int& index) {
    index = table.field_index(name);
    if (index < 0) return "no field " + std::string(name);
    if (table.fields[index].type != 'C') {
        return "field " + std::string(name) + " is not a character field";
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path installed_data_dir() {
    const char* env = std::getenv("PELVERIN_DATA");
    if (env != nullptr && *env != '\0') return env;
    // Found from the program's own place, so that an installation works under
    // any prefix and also unpacked into another root (DESTDIR, dpkg -x).
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = (program.parent_path() / PELVERIN_INSTALLED_DATA).lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return PELVERIN_DATA_DIR;
}

std::optional<std::filesystem::path> find_in_folder(const std::filesystem::path& folder,
                                                    std::string_view name) {
    // Whatever stands under that name counts, file or not: the reader refuses
    // what is no regular file, and says so, rather than passing it over.
    std::error_code ec;
    const auto exact = folder / std::filesystem::path(name);
    if (std::filesystem::exists(exact, ec)) return exact;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    for (const auto end = std::filesystem::directory_iterator(); it != end; it.increment(ec)) {
        if (ec) break;
        if (same_name_any_case(it->path().filename().string(), name) && it->exists(ec)) {
            return it->path();
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> find_data_file(const std::filesystem::path& workdir,
                                                    std::string_view name) {
    if (auto here = find_in_folder(workdir, name)) return here;
    return find_in_folder(installed_data_dir(), name);
}

std::optional<std::filesystem::path> index_path_for(const std::filesystem::path& dbf) {
    std::filesystem::path folder = dbf.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0) {
        return std::nullopt;
    }
    // The installed data belongs to the installation: the program writes
    // nothing there, even when it could.
    if (std::filesystem::equivalent(folder, installed_data_dir(), ec)) return std::nullopt;
    return folder / std::filesystem::path(kPrinterIndexFile);
}

int PrinterTable::seek(std::string_view key) const {
    return seek_nearest(index.order, table, name_field, key);
}

int PrinterTable::jump(int current, char letter) const {
    return jump_by_letter(index.order, table, name_field, current, letter);
}

PrinterTableResult open_printer_table(const std::filesystem::path& workdir) {
    PrinterTableResult result;
    const auto dbf = find_data_file(workdir, kPrinterTableFile);
    if (!dbf) {
        result.error = std::string(kPrinterTableFile) + ": file not found";
        return result;
    }
    DbfReadResult read = read_dbf(*dbf);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    PrinterTable printers;
    printers.dbf = *dbf;
    printers.table = std::move(*read.table);
    const std::string label = dbf->filename().string();
    for (auto [name, slot] :
         {std::pair{"PR_NAME", &printers.name_field}, std::pair{"PR_COMPR", &printers.compr_field},
          std::pair{"PR_SETUP", &printers.setup_field}}) {
        if (auto problem = character_field_problem(printers.table, name, *slot)) {
            result.error = label + ": " + *problem;
            return result;
        }
    }
    // A matching index beside the table is used wherever it is (the installed
    // data carries one); it is written only where index_path_for allows.
    const auto beside = dbf->parent_path() / std::filesystem::path(kPrinterIndexFile);
    printers.index =
        open_name_order(printers.table, *dbf, beside, "PR_NAME", index_path_for(*dbf).has_value());
    if (!printers.index.ok()) {
        result.error = printers.index.error;
        return result;
    }
    result.printers = std::move(printers);
    return result;
}

}  // namespace platform
