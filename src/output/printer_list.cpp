#include "output/printer_list.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "output/deliver.h"
#include "platform/data_files.h"
#include "platform/mem_file.h"
#include "screen/browse.h"
#include "screen/browse_keys.h"
#include "screen/cp437.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "shell/toolkit.h"

namespace output {

using screen::CursorShape;
namespace key = screen::key;

namespace {

// An error box of our own: afterwards the list's caller gets its cursor and
// colours back.
void error_box(shell::App& app, std::string_view message, CursorShape shape,
               const screen::Term::ColourState& colours) {
    shell::ERRMESS(app, message, 12);
    app.term.set_colour_state(colours);
    app.term.set_cursor_shape(shape);
}

}  // namespace

bool CHGPRNTR(shell::App& app) {
    screen::Routine routine(app.term, "CHGPRNTR");
    auto& t = app.term;
    const CursorShape shape = t.cursor_shape();
    const auto colour = t.colour_state();
    const auto saved = t.screen().snapshot();

    auto opened = platform::open_printer_table(app.workdir);
    if (!opened.ok()) {
        error_box(app, opened.error, shape, colour);
        return false;
    }
    const platform::PrinterTable& printers = *opened.printers;
    if (printers.size() == 0) {
        error_box(app, "PRCODES.DBF holds no printer models", shape, colour);
        return false;
    }
    // Something that is no file stands where the index belongs: the list goes
    // on in name order all the same, once the user knows why.
    if (!printers.index.warning.empty()) error_box(app, printers.index.warning, shape, colour);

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
    const int k = screen::browse_keys_loop(t, b, keys);

    std::string compr, setup;
    if (k == key::Enter) {
        compr = printers.compr(current);
        setup = printers.setup(current);
    }
    t.set_colour_state(colour);
    t.screen().put_back(saved);
    t.set_cursor_shape(shape);
    if (k != key::Enter) return false;

    app.state.PRCODE1S = compr;
    app.state.PRCODE1R = setup;
    std::string error;
    const auto mem = app.path(platform::kPrinterMemFile);
    if (!platform::write_prntr_mem(mem, compr, setup, &error)) {
        const std::string name(platform::kPrinterMemFile);
        error_box(app,
                  "Error in creating file " + name + "\n" + as_named(error, mem.string(), name),
                  shape, colour);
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
    const auto colour = t.colour_state();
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
            error_box(app,
                      std::string(platform::kPrinterMemFile) + " " + trouble +
                          "\nChoose the printer type again.",
                      t.cursor_shape(), colour);
        }
        go_on = CHGPRNTR(app);
    }
    t.set_colour_state(colour);
    t.set_cursor_shape(CursorShape::Normal);
    return go_on;
}

}  // namespace output
