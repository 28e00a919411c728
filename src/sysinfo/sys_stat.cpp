#include "sysinfo/sys_stat.h"

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/mouse.h"
#include "pc/multiplex.h"
#include "screen/cp437.h"
#include "screen/guards.h"
#include "screen/term.h"
#include "shell/toolkit.h"
#include "sysinfo/ft_toolkit.h"
#include "values/number_format.h"

namespace sysinfo {

std::string video_mode_name(int code) {
    switch (code) {
        case 0:
            return "Monochrome";
        case 1:
            return "CGA ";
        case 2:
            return "EGA ";
        case 3:
            return "VGA ";
        // FT_ADAPTER gives only 0 to 3, so this name is for codes from elsewhere.
        default:
            return "UNKNOWN";
    }
}

void SYS_STAT(shell::App& app) {
    screen::Routine routine(app.term, "SYS_STAT");
    auto& t = app.term;
    auto& m = app.pc;
    // Both guards must be taken before the first drawing call and live to the end of the function,
    // past the key wait. They go in reverse order, the colour before the screen.
    screen::KeptScreen saved(t);
    screen::KeptColour colour(t);
    t.set_colour(app.colours.MNORMAL);
    t.clear(23, 0, 24, 79);
    t.set_cursor(23, 0);
    // The shadow, the cleared area and the frame share the same corners. The frame comes after the
    // clearing, which would wipe it, and the title and prompt are later written over its top and
    // bottom rows.
    shell::SHADOWBOX(app, 5, 9, 21, 71);
    t.clear(5, 9, 21, 71);
    t.double_box(5, 9, 21, 71);

    constexpr int kLeft = 15;
    const std::string title = " Your System Stats ";
    t.say(5, shell::CENTER(title), title);
    t.say(7, kLeft, "DOS version : " + pc::DOSVERSION(m));
    t.say(8, kLeft, "DOS default disk : ");
    t.say(8, 34, FT_DEFAULT(m));
    const std::string dir = pc::CURDIR(m);
    // The host's folder names are UTF-8; the screen shows code page 437.
    t.say(8, 37, "Cur. Dir. : " + (dir.empty() ? std::string("Root") : screen::cp437(dir)));
    t.say(9, kLeft, "Video Mode : ");
    t.say(9, 29, video_mode_name(FT_ADAPTER(m)));
    t.say(10, kLeft, "Total disk space :" + values::str(FT_DSKSIZE(m), 10, 0) + " Bytes.");
    t.say(11, kLeft, "Free Space : " + values::str(FT_DSKFREE(m), 10, 0) + " Bytes.");
    t.say(12, kLeft, std::string("Disk Fixed : ") + (pc::DISKFIXED(m) ? "Yes." : "No. "));
    // The number is formatted to a width of 10, so the padding in front is trimmed to let it
    // follow the label directly.
    t.say(13, kLeft,
          "Conventional Memory : " + values::ltrim(values::str(FT_SYSMEM(m), 10, 0)) + " K Bytes");
    // The last drive counts from 0: a value of 2 shows as C.
    t.say(14, kLeft,
          std::string("Valid drives are : A thru ") + static_cast<char>('A' + pc::LASTDISK(m)));
    t.say(15, kLeft, std::string("Mouse Installed : ") + (pc::MOUSETHERE(m) ? "Yes." : "No. "));
    t.say(16, kLeft, "The ROM is dated : " + pc::ROMDATE(m).to_string());
    t.say(17, kLeft, "Processor : " + pc::CPUNAME(m));
    // The path is asked for only once APPEND is known to be there.
    t.say(18, kLeft,
          "Append's Path : " + (pc::APPENDTHER(m) ? pc::APPENDPATH(m) : "(Not Installed)"));
    const std::string keyb = pc::KEYBCODE(m);
    t.say(19, kLeft, "Keyboard Code : " + (keyb.empty() ? std::string("US (Standard)") : keyb));
    const std::string prompt = "  Press any key to continue  ";
    t.say(21, shell::CENTER(prompt) + 1, prompt);

    routine.at();
    // Which key was pressed does not matter; the wait only keeps the window up.
    t.wait_key();
}

}  // namespace sysinfo
