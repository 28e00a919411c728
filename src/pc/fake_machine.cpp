/*
 * Gives the emulated PC scripted facts and records what it is told, so that a test can set
 * members, run code and look at the records. The tick counter moves with rest(), not with real
 * time. FakeMachine's overrides record first and then pass the call on to EmulatedPc.
 */
#include "pc/fake_machine.h"

#include <algorithm>
#include <stdexcept>

namespace pc {

void FakeFacts::move_mouse(int row, int col) {
    mouse_row_ = row;
    mouse_col_ = col;
    ++mouse_events_;
}

void FakeFacts::choose_drive(int drive) {
    // The map counts from 1 and current_drive from 0: choosing 2 looks up key 3. A drive not in
    // the map leaves the current one as it was.
    if (drives.count(drive + 1) != 0) current_drive = drive;
}

std::optional<Drive> FakeFacts::drive_at(int number) {
    const auto it = drives.find(number);
    if (it == drives.end()) return std::nullopt;
    return it->second;
}

std::string FakeFacts::folder_of(int number) {
    return number == current_drive + 1 ? current_dir : std::string();
}

std::optional<std::string> FakeFacts::append_path() {
    if (!append_installed) return std::nullopt;
    return append;
}

MouseDriver::Device FakeFacts::mouse() {
    // The functions hold this, so they see members a test changes later.
    return MouseDriver::Device{
        .present = [this] { return mouse_present; },
        .buttons = [this] { return mouse_buttons; },
        .read =
            [this] {
                if (!button_script.empty()) {
                    buttons = button_script.front();
                    button_script.pop_front();
                }
                return PointerReport{.row = mouse_row_,
                                     .col = mouse_col_,
                                     .buttons = buttons,
                                     .events = mouse_events_};
            },
        .events = [this] { return mouse_events_; },
    };
}

int FakeFacts::key_now() {
    if (keys.empty()) return 0;
    const int k = keys.front();
    keys.pop_front();
    return k;
}

int FakeFacts::key_wait() {
    // key_now() would give 0 here, which means no key.
    if (keys.empty()) throw std::logic_error("fake machine: waited for a key with none queued");
    return key_now();
}

void FakeFacts::key_put(int key) {
    keys.push_back(key);
}

void FakeFacts::rest(std::chrono::milliseconds duration) {
    // The sum runs over the object's life, so many short waits reach the day limit too.
    paused += duration;
    // 18.2 ticks a second; a pause moves the counter on at least one tick.
    const auto n = std::max<long long>(1, duration.count() * 182 / 10000);
    // DELAY's one-tick pause of 55 ms gives 10010 / 10000 = 1 tick, and 1000 ms gives 18.
    tick_count += static_cast<std::uint32_t>(n);
    if (paused > std::chrono::hours(24))
        throw std::logic_error("fake machine: a wait went on for a day");
}

// FakeFacts is the first base and so is built before EmulatedPc, whose constructor calls mouse()
// on it.
FakeMachine::FakeMachine() : FakeFacts(), EmulatedPc(static_cast<FakeFacts&>(*this)) {
    // A fixed disk C of about 20 MB, half of it free.
    drives[3] = Drive{.space = DiskSpace{.total_clusters = 5000, .free_clusters = 2500}};
}

std::vector<Registers> FakeMachine::calls_of(std::uint8_t vector, std::uint16_t ax) const {
    std::vector<Registers> out;
    for (const auto& c : calls)
        if (c.vector == vector && c.in.ax == ax) out.push_back(c.in);
    return out;
}

Registers FakeMachine::interrupt(std::uint8_t vector, Registers in) {
    // Recorded before the call is answered, so a key put meanwhile counts it in keys_put.
    calls.push_back({vector, in});
    return EmulatedPc::interrupt(vector, in);
}

void FakeMachine::out(std::uint16_t port, std::uint8_t value) {
    port_writes.emplace_back(port, value);
    EmulatedPc::out(port, value);
}

void FakeMachine::keyboard(int key) {
    keys_put.emplace_back(key, calls.size());
    EmulatedPc::keyboard(key);
}

}  // namespace pc
