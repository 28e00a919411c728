/*
 * Picks the five colour strings by display type, filled in member order, so reordering ColourSet's
 * members would reassign them.
 */
#include "shell/colour_set.h"

namespace shell {

ColourSet ColourSet::for_display(bool colour) {
    if (colour) {
        return {"GR+/B,W+/R,B", "GR+/N+,W+/R,GR+/N+,GR+/N+,GR+/W+", "R/W,W/B,,R/W,R/W",
                "W+/BG+,W+/R,,,W+/BG+", "W+/RB,W+/R,B"};
    }
    const std::string mono = "W/N,N/W,N,N,N/W";
    return {mono, mono, mono, mono, "W/N"};
}

}  // namespace shell
