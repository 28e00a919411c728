#include "output/printer_list.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "output/deliver.h"
#include "platform/data_files.h"
#include "platform/mem_file.h"
#include "screen/browse.h"
#include "screen/browse_keys.h"
#include "screen/cp437.h"
#include "screen/guards.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace output {

using screen::CursorShape;
namespace key = screen::key;

namespace {

// An error box of our own: afterwards the caller gets its cursor and colours
// back.
void error_box(shell::App& app, std::string_view message) {
    screen::CursorFor cursor(app.term);
    screen::KeptColour colour(app.term);
    shell::ERRMESS(app, message, 12);
}

// The list of printer models: the one chosen with Enter, none on Esc. What
// the list covers, its colours and its cursor come back afterwards.
std::optional<int> choose_model(shell::App& app, const platform::PrinterTable& printers) {
    auto& t = app.term;
    screen::CursorFor cursor(t);
    screen::KeptScreen saved(t);
    screen::KeptColour colour(t);
    shell::SHADOWBOX(app, 6, 43, 18, 72, "N");
    t.set_colour("N/W+,W+/R,,N/W+");
    t.clear(6, 43, 18, 72);
    t.set_cursor_shape(CursorShape::None);

    int current = 0;  // position in name order
    screen::Browse b(t, 7, 45, 17, 70);
    b.head_sep = screen::cp437("═╤═");
    b.col_sep = screen::cp437(" │ ");
    b.skip = [&](long n) {
        long target = std::clamp<long>(current + n, 0, printers.size() - 1);
        long moved = target - current;
        current = static_cast<int>(target);
        return moved;
    };
    b.go_top = [&] { current = 0; };
    b.go_bottom = [&] { current = printers.size() - 1; };
    b.add_column({"      Printer Choices", [&] { return values::Value{printers.name(current)}; }});

    // The viewer's moves and the two pans; a letter or digit jumps by the
    // first letter of the names. A key typed during a redraw is acted on.
    screen::BrowseKeys keys{.moves = screen::standard_browse_moves(),
                            .other =
                                [&](int k) {
                                    if (k > 0 && k < 256 && std::isalnum(k)) {
                                        int target = printers.jump(
                                            current, static_cast<char>(std::toupper(k)));
                                        // Keep the window row where it stands when possible.
                                        b.skip(target - current);
                                        b.refresh_all();
                                    }
                                },
                            .keys_typed_during_redraw_count = true};
    keys.moves[key::CtrlHome] = &screen::Browse::pan_home;
    keys.moves[key::CtrlEnd] = &screen::Browse::pan_end;
    if (screen::browse_keys_loop(t, b, keys) != key::Enter) return std::nullopt;
    return current;
}

}  // namespace

bool CHGPRNTR(shell::App& app) {
    screen::Routine routine(app.term, "CHGPRNTR");
    auto opened = platform::open_printer_table(app.workdir);
    if (!opened.ok()) {
        error_box(app, opened.error);
        return false;
    }
    const platform::PrinterTable& printers = *opened.printers;
    if (printers.size() == 0) {
        error_box(app, "PRCODES.DBF holds no printer models");
        return false;
    }
    // Something that is no file stands where the index belongs: the list goes
    // on in name order all the same, once the user knows why.
    if (!printers.index.warning.empty()) error_box(app, printers.index.warning);

    const std::optional<int> chosen = choose_model(app, printers);
    if (!chosen) return false;
    const std::string compr = printers.compr(*chosen);
    const std::string setup = printers.setup(*chosen);
    app.state.PRCODE1S = compr;
    app.state.PRCODE1R = setup;
    std::string error;
    const auto mem = app.path(platform::kPrinterMemFile);
    if (!platform::write_prntr_mem(mem, compr, setup, &error)) {
        const std::string name(platform::kPrinterMemFile);
        error_box(app,
                  "Error in creating file " + name + "\n" + as_named(error, mem.string(), name));
    }
    return true;
}

namespace {

// Why a PRNTR.MEM that is there cannot give the printer's strings; empty when
// it can, or when there is none.
std::string mem_trouble(const platform::MemReadResult& mem) {
    if (!mem.error.empty()) return mem.error;
    if (!mem.found) return {};
    if (!mem.problem.empty()) return "is damaged: " + mem.problem;
    for (const char* name : {"PRCODE1S", "PRCODE1R"}) {
        const auto* entry = mem.find(name);
        if (entry == nullptr || entry->type != platform::MemType::character)
            return std::string("holds no ") + name;
    }
    return {};
}

}  // namespace

bool CHOSEPRTR(shell::App& app) {
    screen::Routine routine(app.term, "CHOSEPRTR");
    auto& t = app.term;
    screen::KeptColour colour(t);
    bool go_on = true;
    const auto mem = platform::read_mem(app.path(platform::kPrinterMemFile));
    const std::string trouble = mem_trouble(mem);
    if (mem.found && trouble.empty()) {
        app.state.PRCODE1S = mem.find("PRCODE1S")->text;
        app.state.PRCODE1R = mem.find("PRCODE1R")->text;
    } else {
        // A saved choice that cannot be read is said so, as a broken table is,
        // and the printer type is chosen again rather than printing without it.
        if (!trouble.empty()) {
            error_box(app, std::string(platform::kPrinterMemFile) + " " + trouble +
                               "\nChoose the printer type again.");
        }
        go_on = CHGPRNTR(app);
    }
    t.set_cursor_shape(CursorShape::Normal);
    return go_on;
}

}  // namespace output
