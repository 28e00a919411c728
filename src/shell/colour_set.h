#pragma once

#include <string>

namespace shell {

// The program's colour strings, chosen once for a colour or a monochrome display.
struct ColourSet {
    std::string MNORMAL, BLKYEL, MPRINT, MCHOICE, MMESS1;
    static ColourSet for_display(bool colour);
};

}  // namespace shell
