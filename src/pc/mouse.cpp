#include "pc/mouse.h"

#include "pc/bios.h"

namespace pc {

namespace {

constexpr int kCell = 8;
// How often MOUSEKEY looks at the mouse while nothing happens.
constexpr std::chrono::milliseconds kPoll(20);
constexpr int kEsc = 27, kEnter = 13, kBlank = 32;
constexpr unsigned kLeft = 1, kRight = 2, kMiddle = 4;

Registers mouse(Machine& pc, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                std::uint16_t dx = 0) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return pc.interrupt(kMouseDriver, r);
}

std::uint16_t pixels(int cells) {
    return static_cast<std::uint16_t>(cells * kCell);
}

// Waits until the `button` is up.
void wait_release(Machine& pc, unsigned button) {
    while ((static_cast<unsigned>(MOUSESTATE(pc)) & button) != 0) pc.pause(kPoll);
}

}  // namespace

bool MOUSEINIT(Machine& pc) {
    return mouse(pc, 0).ax == 0xFFFF;
}

// The count comes from the reset call, so asking for it also recentres the pointer, hides it and
// drops the ranges and cursor masks.
int MOUSEBTNS(Machine& pc) {
    return mouse(pc, 0).bx == 3 ? 3 : 2;
}

int MOUSESTATE(Machine& pc) {
    return mouse(pc, 3).bx & 7;
}

bool MOUSELEFT(Machine& pc) {
    return (mouse(pc, 3).bx & kLeft) != 0;
}

bool MOUSERIGHT(Machine& pc) {
    return (mouse(pc, 3).bx & kRight) != 0;
}

bool MOUSEMIDDL(Machine& pc) {
    return (mouse(pc, 3).bx & kMiddle) != 0;
}

void MOUSESHOW(Machine& pc) {
    mouse(pc, 1);
}

void MOUSEHIDE(Machine& pc) {
    mouse(pc, 2);
}

int MOUSEROW(Machine& pc, std::optional<int> row) {
    if (row) {
        // Function 4 sets both coordinates at once, so the present column is read first and handed
        // back unchanged.
        const Registers at = mouse(pc, 3);
        mouse(pc, 4, 0, at.cx, pixels(*row));
    }
    // Read back from the driver, which may have clamped the request: with rows 0 to 9 allowed, row
    // 20 becomes pixel 160, is held at 72 and returns 9.
    return mouse(pc, 3).dx / kCell;
}

int MOUSECOL(Machine& pc, std::optional<int> col) {
    if (col) {
        const Registers at = mouse(pc, 3);
        mouse(pc, 4, 0, pixels(*col), at.dx);
    }
    return mouse(pc, 3).cx / kCell;
}

void MOUSEAREA(Machine& pc, int top, int left, int bottom, int right) {
    mouse(pc, 8, 0, pixels(top), pixels(bottom));
    mouse(pc, 7, 0, pixels(left), pixels(right));
}

void MOUSECHAR(Machine& pc, std::optional<int> code) {
    // The driver ANDs the cell with the first mask and XORs it with the second. FF00h clears the
    // character so the code can replace it (251 gives 7FFBh); FFFFh keeps it.
    if (code)
        mouse(pc, 0x0A, 0, 0xFF00, static_cast<std::uint16_t>(0x7F00 + (*code & 0xFF)));
    else
        mouse(pc, 0x0A, 0, 0xFFFF, 0x7F00);
}

bool MOUSETHERE(Machine& pc) {
    MouseModule& m = pc.mouse_module();
    // Tested before the probe, so no reset reaches the driver while mouse use is off.
    if (m.off) return false;
    if (!m.found) m.found = MOUSEINIT(pc);
    return m.found;
}

bool MOUSESET(Machine& pc, std::optional<bool> on) {
    MouseModule& m = pc.mouse_module();
    const bool was_off = m.off;
    if (on) m.off = !*on;
    return was_off;
}

MouseAssist MOUSEASSIS(Machine& pc, std::optional<MouseAssist> value) {
    MouseModule& m = pc.mouse_module();
    MouseAssist was = m.assist;
    if (value) m.assist = std::move(*value);
    return was;
}

void MOUSECHECK(Machine& pc) {
    MOUSECHAR(pc, 251);
    DELAY(pc, 1);
    MOUSECHAR(pc);
}

int MOUSEKEY(Machine& pc) {
    if (!MOUSETHERE(pc)) return pc.wait_key();
    int key = pc.inkey();
    while (key == 0) {
        // One look at the buttons per pass, so that left and right held together
        // read as the right button.
        const auto held = static_cast<unsigned>(MOUSESTATE(pc));
        if ((held & kRight) != 0) {
            // Waiting for the release keeps one press from counting again on the next pass; the
            // key then goes through the buffer to the inkey below.
            wait_release(pc, kRight);
            pc.keyboard(kEsc);
        } else if ((held & kLeft) != 0) {
            wait_release(pc, kLeft);
            pc.keyboard(kEnter);
        } else if ((held & kMiddle) != 0) {
            wait_release(pc, kMiddle);
            pc.keyboard(kBlank);
        } else {
            pc.pause(kPoll);
        }
        key = pc.inkey();
    }
    return key;
}

}  // namespace pc
