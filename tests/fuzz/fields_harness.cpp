#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harnesses.h"
#include "screen/field.h"
#include "screen/keys.h"
#include "screen/term.h"
#include "values/date.h"

namespace fuzz {

namespace {

namespace key = screen::key;

// Keys from the fuzzer's bytes, then the console is gone (the form unwinds).
class ScriptedConsole : public screen::Console {
  public:
    explicit ScriptedConsole(std::vector<int> keys) : keys_(std::move(keys)) {}
    void present(const screen::Screen&) override {}
    screen::InputEvent read_event() override {
        if (next_ >= keys_.size()) throw screen::ConsoleClosed();
        return {.key = keys_[next_++], .mouse = std::nullopt};
    }
    screen::InputEvent poll_event() override { return {}; }
    void tone(double, double) override {}
    bool is_color() const override { return true; }
    bool has_mouse() const override { return false; }
    void set_mouse_reporting(bool) override {}
    bool mouse_reporting() const override { return false; }
    screen::MouseState mouse_state() override { return {}; }
    bool done() const { return next_ >= keys_.size(); }

  private:
    std::vector<int> keys_;
    std::size_t next_ = 0;
};

// A byte as a key: below 0x80 the byte is the key (the screen layer's codes
// for the cursor, editing and ending keys are control bytes), 0x80 is
// Shift-Tab, 0x81 the hot key F1, and the rest type their code-page-437 byte.
int key_of(std::uint8_t b) {
    if (b == 0x80) return key::ShiftTab;
    if (b == 0x81) return key::F1;
    return b;
}

}  // namespace

// Date and number entry under any keys: a date field holds the empty date or a
// date it may take (up to 12/31/2999); numbers stay finite; texts keep their
// width; and a date's text reads back as the same date.
int fields(const std::uint8_t* data, std::size_t size) {
    if (size >= 10) {
        const auto parsed =
            values::Date::parse(std::string_view(reinterpret_cast<const char*>(data), 10));
        if (parsed && !parsed->empty()) {
            check(parsed->year() >= 1 && parsed->year() <= 9999, "a parsed year of four digits");
            check(values::Date::parse(parsed->to_string()) == parsed, "a date reads back");
        }
    }
    std::vector<int> keys;
    for (std::size_t i = 0; i < size; ++i) keys.push_back(key_of(data[i]));
    ScriptedConsole console(std::move(keys));
    screen::Term term(console);
    term.settings().century = true;
    term.settings().fixed = true;
    double amount = 0, rate = 0, money = 1234.5, plain = 0;
    values::Date when = *values::Date::from_ymd(2026, 12, 1);
    std::string name(8, ' '), code(7, ' ');
    term.bind(key::F1, [&](const screen::HotKeyContext&) { amount = 99; });
    try {
        while (!console.done()) {
            term.settings().confirm = (amount > 50);
            std::vector<screen::Field> form;
            screen::place(term, form, 5, 30, "pv_amt", &amount, "999999999",
                          [&] { return amount <= 99999999; });
            screen::place(term, form, 6, 30, "int_rate", &rate, "99.99",
                          [&] { return rate < 99.6; });
            screen::place(term, form, 7, 30, "money", &money, "@B 99,999,999,999.99");
            screen::place(term, form, 8, 30, "plain", &plain);
            screen::place(term, form, 9, 30, "first_dte", &when);
            screen::place(term, form, 10, 30, "name", &name, "@!");
            screen::place(term, form, 11, 30, "code", &code, "!!!-999");
            screen::read_form(term, form);
            check(when.empty() || when.year() <= screen::kLastEnterableYear,
                  "a date field holds a date it may take");
            check(std::isfinite(amount) && std::isfinite(rate) && std::isfinite(money) &&
                      std::isfinite(plain),
                  "numbers stay finite");
            check(name.size() == 8 && code.size() == 7, "texts keep their width");
            const auto& s = term.screen();
            check(s.cursor_row() >= 0 && s.cursor_row() < screen::kRows && s.cursor_col() >= 0 &&
                      s.cursor_col() < screen::kCols,
                  "the cursor stays on the screen");
        }
    } catch (const screen::ConsoleClosed&) {
    }
    return 0;
}

}  // namespace fuzz
