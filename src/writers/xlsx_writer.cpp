#include "writers/xlsx_writer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/noted_paths.h"
#include "writers/sheet_formulas.h"
#include "writers/xlsx_cells.h"
#include "writers/xlsx_library.h"
#include "writers/xlsx_quiet.h"
#include "writers/xlsx_schedule.h"

namespace writers {

namespace {

namespace fs = std::filesystem;
using namespace xlsx;

// A folder of our own for the workbook and the library's scratch files,
// removed with everything in it.
class ScratchDir {
  public:
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        const std::string parent = tmp && *tmp ? tmp : "/tmp";
        // A name of this process's own, noted before it is made so that no
        // signal comes between the two; mkdir never takes a folder that is there.
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string name = parent + "/pelverin-xlsx-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1));
            noted_ = platform::NotedPath(name, platform::NotedPath::Kind::folder);
            if (::mkdir(name.c_str(), 0700) == 0) {
                path_ = name;
            } else {
                noted_.forget();
                if (errno != EEXIST) break;
            }
        }
        if (path_.empty())
            throw std::runtime_error("cannot make a scratch folder for the workbook in " + parent);
        workbook_ = platform::NotedPath((path_ / kWorkbook).string());
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The workbook's name in the folder.
    static constexpr const char* kWorkbook = "sheet.xlsx";
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    // For a signal that ends the program: the workbook, then the folder.
    platform::NotedPath noted_, workbook_;
};

// Inputs and figures from `row`, labels in column `col`, values beside them;
// each named in `names` and in `cells` by the cell it stands in. The inputs
// (the items without a formula) are filled and noted as the cells to change.
void write_items(SheetWriter& w, const LoanSheet& sheet, const Formats& f, int row, int col,
                 Names& names, Names& cells) {
    w.text(row, col, sheet.title, f.bold);
    for (std::size_t k = 0; k < sheet.items.size(); ++k) {
        names[sheet.items[k].key] = defined_name(sheet.items[k].key);
        cells[sheet.items[k].key] = cell_name(row + 1 + static_cast<int>(k), col + 1, true);
    }
    for (const SheetItem& item : sheet.items) {
        ++row;
        w.text(row, col, item.label);
        w.widths.fit(col + 1, item.value, item.format);
        if (item.formula.empty()) {
            w.number(row, col + 1, stored(item), f.of(item.format, true));
            w.comment(row, col + 1, "change me");
        } else {
            w.formula(row, col + 1, resolve(item.formula, names), f.of(item.format), stored(item));
        }
    }
}

// A term typed in the items at `col` stays within the schedule's `rows`: a
// longer one would run past the last row.
void limit_term(SheetWriter& w, lxw_worksheet* ws, const LoanSheet& sheet, int col, int rows) {
    const auto term = std::find_if(
        sheet.items.begin(), sheet.items.end(),
        [&](const SheetItem& item) { return item.key == sheet.term_key && item.formula.empty(); });
    if (term == sheet.items.end()) return;
    std::string title = "Term of the schedule";
    std::string message =
        "This workbook has " + std::to_string(rows) +
        " rows for the schedule: for a longer term, write it again with pelverin.";
    lxw_data_validation rule{};
    rule.validate = LXW_VALIDATION_TYPE_DECIMAL;
    rule.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    rule.minimum_number = 0.01;
    rule.maximum_number = rows + 0.99;
    rule.error_title = title.data();
    rule.error_message = message.data();
    const auto row = static_cast<lxw_row_t>(1 + std::distance(sheet.items.begin(), term));
    w.check(xlsx::library().worksheet_data_validation_cell(ws, row, static_cast<lxw_col_t>(col + 1),
                                                           &rule));
}

// One of the nine steps around a base: base + d * range, and not below 0
// under the base.
std::string step_formula(const std::string& base, const std::string& range, int d) {
    // For d = -2 this gives MAX(0,base-2*range), and for d = 0 base+0*range, which keeps the
    // middle step tied to both inputs.
    const std::string v = d < 0 ? base + "-" + std::to_string(-d) + "*" + range
                                : base + "+" + std::to_string(d) + "*" + range;
    return d < 0 ? "MAX(0," + v + ")" : v;
}

void write_grid(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names) {
    w.text(0, 0, "Loan Amount", f.bold);
    const std::string& term = name_of(names, "term");
    for (int k = 0; k < 9; ++k) {
        const double rate = k < static_cast<int>(sheet.grid_rates.size())
                                ? sheet.grid_rates[static_cast<std::size_t>(k)]
                                : 0;
        w.formula(0, k + 1,
                  step_formula(name_of(names, "rate"), name_of(names, "rate_range"), k - 4),
                  f.bold_percent, rate / 100);
        w.widths.fit(k + 1, shown_width(rate, SheetFormat::percent));
    }
    // A period's rate: the rate / the payments a year, or compounded.
    const std::string& per_year = name_of(names, "per_year");
    const auto compounding = names.find("compounding");
    const auto period_rate = [&](const std::string& rate) {
        if (compounding == names.end()) return rate + "/" + per_year;
        const std::string& c = compounding->second;
        return "((1+" + rate + "/" + c + ")^(" + c + "/" + per_year + ")-1)";
    };
    for (int i = 0; i < static_cast<int>(sheet.grid.size()) && i < 9; ++i) {
        const values::Row& row = sheet.grid[static_cast<std::size_t>(i)];
        const int r = i + 1;
        w.formula(r, 0,
                  step_formula(name_of(names, "amount"), name_of(names, "amount_range"), i - 4),
                  f.bold_money, row.empty() ? 0 : number_of(row[0]));
        if (!row.empty()) w.widths.fit(0, row[0], SheetFormat::money);
        for (int k = 1; k <= 9 && k < static_cast<int>(row.size()); ++k) {
            const std::string rate = cell_name(0, k).insert(1, "$");
            const std::string amount = "$" + cell_name(r, 0);
            w.formula(
                r, k,
                "IF(" + rate + "=0,0,PMT(" + period_rate(rate) + "," + term + ",-" + amount + "))",
                f.of(SheetFormat::money), number_of(row[static_cast<std::size_t>(k)]));
            w.widths.fit(k, row[static_cast<std::size_t>(k)], SheetFormat::money);
        }
    }
}

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened has its fail bit set without end of file, and that throws
    // here instead of returning no bytes.
    if (!in.good() && !in.eof()) throw std::runtime_error("the workbook cannot be read back");
    return bytes;
}

}  // namespace

std::string xlsx_bytes(const LoanSheet& sheet) {
    ScratchDir dir;
    const fs::path file = dir.path() / ScratchDir::kWorkbook;
    std::string tmpdir = dir.path().string();
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    const LibraryQuiet quiet;
    lxw_workbook* book = xlsx::library().workbook_new_opt(file.c_str(), &options);
    if (!book) throw std::runtime_error("the workbook cannot be made");
    try {
        const Formats formats(book);
        lxw_worksheet* ws =
            xlsx::library().workbook_add_worksheet(book, sheet.grid.empty() ? "Schedule" : "Grid");
        if (!ws) throw std::runtime_error("the workbook cannot be made");
        SheetWriter w(ws);
        const std::string sheet_name = sheet.grid.empty() ? "Schedule" : "Grid";
        Names names, cells;
        // Monthly, unless an item says how often the loan is paid.
        names["per_year"] = "12";
        if (sheet.grid.empty()) {
            const Layout layout(sheet);
            const int rows = sheet_rows(sheet);
            add_schedule_names(rows, layout, names);
            add_rate_names(sheet, names);
            write_items(w, sheet, formats, 0, layout.after() + 1, names, cells);
            limit_term(w, ws, sheet, layout.after() + 1, rows);
            write_schedule(w, sheet, formats, names, layout);
            w.check(xlsx::library().worksheet_autofilter(
                ws, 0, 0, static_cast<lxw_row_t>(rows),
                static_cast<lxw_col_t>(layout.with.after - 1)));
            xlsx::library().worksheet_freeze_panes(ws, 1, 0);
        } else {
            write_items(w, sheet, formats, 0, 11, names, cells);
            write_grid(w, sheet, formats, names);
            xlsx::library().worksheet_freeze_panes(ws, 1, 1);
        }
        // Printed across, as wide as one page, with the headings on every
        // page; each item by its name.
        xlsx::library().worksheet_set_landscape(ws);
        xlsx::library().worksheet_fit_to_pages(ws, 1, 0);
        w.check(xlsx::library().worksheet_repeat_rows(ws, 0, 0));
        for (const auto& [key, cell] : cells)
            w.check(xlsx::library().workbook_define_name(book, defined_name(key).c_str(),
                                                         ("=" + sheet_name + "!" + cell).c_str()));
        w.widths.apply(ws);
    } catch (...) {
        xlsx::library().workbook_close(book);
        throw;
    }
    errno = 0;
    const lxw_error closed = xlsx::library().workbook_close(book);
    const int err = errno;
    // The file or the library's scratch files could not be written: the
    // system's reason, as for any other file.
    if ((closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE ||
         closed == LXW_ERROR_ZIP_FILE_OPERATION) &&
        err != 0)
        throw WorkbookFileError("the workbook cannot be made in " +
                                    dir.path().parent_path().string() + ": " + std::strerror(err),
                                err);
    if (closed != LXW_NO_ERROR)
        throw std::runtime_error(std::string("the workbook cannot be written: ") +
                                 xlsx::library().lxw_strerror(closed));
    return read_whole(file);
}

}  // namespace writers
