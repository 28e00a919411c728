#include "sysinfo/ft_toolkit.h"

namespace sysinfo {

namespace {

using pc::Registers;

// Free space of the default drive: AX sectors per cluster (FFFFh: no such
// drive), BX free clusters, CX bytes per sector, DX all clusters.
Registers disk_space(pc::Machine& pc) {
    Registers r;
    r.ax = 0x3600;
    return pc.interrupt(pc::kDos, r);
}

}  // namespace

std::string FT_DEFAULT(pc::Machine& pc) {
    Registers r;
    r.ax = 0x1900;
    return std::string(1, static_cast<char>('A' + pc.interrupt(pc::kDos, r).al()));
}

int FT_ADAPTER(pc::Machine& pc) {
    // The VGA BIOS names the active display.
    Registers r;
    r.ax = 0x1A00;
    const Registers dcc = pc.interrupt(pc::kVideoBios, r);
    if (dcc.al() == 0x1A) {
        switch (dcc.bl()) {
            case 0x01:
                return 0;
            case 0x02:
                return 1;
            case 0x04:
            case 0x05:
                return 2;
            case 0x07:
            case 0x08:
            case 0x0B:
            case 0x0C:
                return 3;
            default:
                break;
        }
    }
    // An EGA answers its information call by changing BL.
    r = {};
    r.ax = 0x1200;
    r.bx = 0x0010;
    if (pc.interrupt(pc::kVideoBios, r).bl() != 0x10) return 2;
    // Else the equipment list: initial video mode 11b is the monochrome adapter.
    const std::uint16_t equipment = pc.peek_word(pc::kBiosDataSegment, pc::kEquipmentOffset);
    return (equipment & 0x30) == 0x30 ? 0 : 1;
}

double FT_DSKSIZE(pc::Machine& pc) {
    const Registers r = disk_space(pc);
    if (r.ax == 0xFFFF) return 0;
    return static_cast<double>(r.ax) * r.cx * r.dx;
}

double FT_DSKFREE(pc::Machine& pc) {
    const Registers r = disk_space(pc);
    if (r.ax == 0xFFFF) return 0;
    return static_cast<double>(r.ax) * r.bx * r.cx;
}

int FT_SYSMEM(pc::Machine& pc) {
    return pc.peek_word(pc::kBiosDataSegment, pc::kMemorySizeOffset);
}

}  // namespace sysinfo
