/*
 * Sends INT 2Fh calls with the function in AX, then takes answers from the returned registers or
 * from the memory they point to.
 */
#include "pc/multiplex.h"

namespace pc {

namespace {

// The longest APPEND path list read.
constexpr std::size_t kAppendPathMax = 256;

Registers multiplex(Machine& pc, std::uint16_t ax, std::uint16_t bx = 0) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    return pc.interrupt(kMultiplex, r);
}

}  // namespace

bool APPENDTHER(Machine& pc) {
    return multiplex(pc, 0xB700).al() == 0xFF;
}

std::string APPENDPATH(Machine& pc) {
    const Registers r = multiplex(pc, 0xB704);
    return pc.peek_text(r.es, r.di, kAppendPathMax);
}

std::string KEYBCODE(Machine& pc) {
    const Registers r = multiplex(pc, 0xAD80);
    // Any AL but FFh ends here, before DX and DI are used as an address.
    if (r.al() != 0xFF) return "";
    std::string code;
    for (std::uint16_t i = 0; i < 2; ++i)
        code += static_cast<char>(pc.peek(r.dx, static_cast<std::uint16_t>(r.di + 0x16 + i)));
    return code;
}

void KEYBUS(Machine& pc) {
    // BX tells the two layout calls apart: 0 here, FFh in KEYBNATION.
    multiplex(pc, 0xAD82, 0x00);
}

void KEYBNATION(Machine& pc) {
    multiplex(pc, 0xAD82, 0xFF);
}

}  // namespace pc
