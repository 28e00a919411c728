/*
 * Draws the entry fields of a form and lets the user edit them one at a time. Each visit to a
 * field builds an Editor, which takes the variable's text into a buffer, marks the positions open
 * to typing and applies keys to them. The buffer goes back to the variable before a hot key's
 * action runs and on leaving the field; there the date test comes first, then the field's own
 * check runs on the stored value. A refusal rolls the variable back but keeps the typed text.
 * Escape leaves without storing the buffer.
 */
#include "screen/field.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "screen/colour.h"
#include "screen/keys.h"
#include "values/number_format.h"

namespace screen {

using values::Date;
using values::display_number;
using values::transform;

namespace {

// The template part of a picture (after "@X " functions) and whether "@!" is on.
struct Picture {
    std::string mask;
    bool upper = false;
};

// "@! AAA" gives upper = true and the mask "AAA". With no space after the functions, as in "@!",
// the mask is empty; a picture without "@" is all mask.
Picture split_picture(std::string_view pic) {
    Picture p;
    if (!pic.empty() && pic[0] == '@') {
        auto space = pic.find(' ');
        std::string_view funcs =
            pic.substr(1, space == std::string_view::npos ? pic.size() : space - 1);
        p.upper = funcs.find('!') != std::string_view::npos;
        pic = space == std::string_view::npos ? std::string_view{} : pic.substr(space + 1);
    }
    p.mask = std::string(pic);
    return p;
}

// The date a date field's text stands for, when the field takes it: the empty
// date, or a real date up to 12/31/2999 (the range users are told). Later
// dates would let a schedule run past year 9999, which no date column holds.
std::optional<Date> enterable_date(std::string_view text) {
    // The empty date skips the year test and is accepted, so a date field can be left blank.
    auto date = Date::parse(text);
    if (date && !date->empty() && date->year() > kLastEnterableYear) return std::nullopt;
    return date;
}

// Any other mask character is fixed text: the cursor steps over it and typing leaves it alone,
// like the point in "999.99".
bool is_mask_slot(char m) {
    return m == '9' || m == '#' || m == 'X' || m == 'A' || m == '!' || m == 'N' || m == 'L' ||
           m == 'Y';
}

// The edit buffer of one field and the rules for typing into it.
class Editor {
  public:
    Editor(const Field& f) : field_(f), pic_(split_picture(f.picture)) { reload(); }

    // Starts the edit over from the variable, with the cursor on the first open position. Insert
    // mode is left as it is.
    void reload() {
        // The picture is split again here because pic_.mask may already hold a mask made up by an
        // earlier reload. A number shown as "12.50" gets the mask "99.99".
        buffer_ = field_text(field_);
        // A number without a picture is edited in the shape it is shown in, so
        // that its decimal point works as in a picture.
        if (numeric() && split_picture(field_.picture).mask.empty()) {
            pic_.mask.clear();
            for (char c : buffer_) pic_.mask += c == '.' ? '.' : '9';
        }
        const std::size_t width = buffer_.size();
        // From here on the buffer keeps its length: the editing steps overwrite or shift
        // characters, so editable_ stays in step with it.
        editable_.assign(width, true);
        if (std::holds_alternative<Date*>(field_.var)) {
            for (std::size_t k = 0; k < width; ++k) editable_[k] = buffer_[k] != '/';
        } else if (!pic_.mask.empty()) {
            for (std::size_t k = 0; k < width; ++k)
                editable_[k] = k < pic_.mask.size() ? is_mask_slot(pic_.mask[k]) : true;
        }
        pos_ = first();
        changed_ = false;
        typed_ = false;
    }

    std::size_t first() const {
        for (std::size_t k = 0; k < editable_.size(); ++k)
            if (editable_[k]) return k;
        return 0;
    }
    std::size_t last() const {
        for (std::size_t k = editable_.size(); k-- > 0;)
            if (editable_[k]) return k;
        return 0;
    }
    // Returns the buffer's length when no open position follows; callers compare against it before
    // moving the cursor.
    std::size_t next_slot(std::size_t k) const {
        for (std::size_t j = k + 1; j < editable_.size(); ++j)
            if (editable_[j]) return j;
        return editable_.size();
    }
    // Position 0 can be a real answer, so having no open position before k is told by nullopt.
    std::optional<std::size_t> prev_slot(std::size_t k) const {
        for (std::size_t j = k; j-- > 0;)
            if (editable_[j]) return j;
        return std::nullopt;
    }

    bool numeric() const { return std::holds_alternative<double*>(field_.var); }
    bool is_date() const { return std::holds_alternative<Date*>(field_.var); }

    // For dates and numbers the kind of variable decides, whatever the mask says. A decimal point
    // never gets this far for a number, as type() hands it to decimal_point().
    bool accepts(std::size_t k, int ch) const {
        if (is_date()) return std::isdigit(ch) || ch == ' ';
        char m = k < pic_.mask.size() ? pic_.mask[k] : 'X';
        if (numeric()) return std::isdigit(ch) || ch == '-' || ch == ' ';
        switch (m) {
            case '9':
                return std::isdigit(ch) || ch == '-' || ch == '+';
            case '#':
                return std::isdigit(ch) || ch == ' ' || ch == '-' || ch == '+';
            case 'A':
                return std::isalpha(ch);
            case 'N':
                return std::isalnum(ch);
            default:
                return true;
        }
    }

    // Types one character; true when the field is now typed full.
    bool type(int ch) {
        if (numeric() && ch == '.') {
            decimal_point();
            return false;
        }
        if (pic_.upper || (pic_.mask.size() > pos_ && pic_.mask[pos_] == '!'))
            ch = std::toupper(ch);
        if (pos_ >= buffer_.size() || !accepts(pos_, ch)) return false;
        // With " 12.50" in the buffer, typing 7 first blanks the open positions and then gives "7
        // .  ". Once typed_ is set, later digits overwrite one position at a time.
        if (numeric() && !typed_) {
            // The first key typed replaces the whole number.
            for (std::size_t k = 0; k < buffer_.size(); ++k)
                if (editable_[k]) buffer_[k] = ' ';
            pos_ = first();
        }
        // Shifts the rest of the run right by one, up to the next fixed character, and the run's
        // last character drops off: X typed on the B of "ABCD" gives "AXBC". Numbers and dates are
        // always typed over.
        if (insert_ && !numeric() && !is_date()) {
            std::size_t end = pos_;
            while (end < buffer_.size() && editable_[end]) ++end;
            if (end > pos_ + 1)
                std::move_backward(buffer_.begin() + long(pos_), buffer_.begin() + long(end) - 1,
                                   buffer_.begin() + long(end));
        }
        buffer_[pos_] = static_cast<char>(ch);
        typed_ = changed_ = true;
        // After the last open position the cursor stays put, so in a field that waits for Enter a
        // further character replaces the last one.
        std::size_t n = next_slot(pos_);
        if (n >= buffer_.size()) return true;
        pos_ = n;
        return false;
    }

    // Moves the typed whole part up against the point and the cursor just past it: "7  .  "
    // becomes "  7.  ", ready for the first decimal. Without a point in the mask the key does
    // nothing.
    void decimal_point() {
        auto dot = pic_.mask.find('.');
        if (dot == std::string::npos) return;
        std::string digits;
        for (std::size_t k = 0; k < dot; ++k)
            if (editable_[k] && buffer_[k] != ' ') digits += buffer_[k];
        // A point typed as the first key also replaces the whole number, so ".5" can be entered
        // directly over an old value.
        if (!typed_) {
            for (std::size_t k = 0; k < buffer_.size(); ++k)
                if (editable_[k]) buffer_[k] = ' ';
            digits.clear();
            typed_ = true;
        }
        // Right-align the whole part before the point.
        std::size_t k = dot;
        for (std::size_t j = dot; j-- > 0;) {
            if (!editable_[j]) continue;
            buffer_[j] = ' ';
        }
        // Filled from the right, going through prev_slot so that fixed characters in the whole
        // part are stepped over.
        for (std::size_t d = digits.size(); d-- > 0;) {
            auto p = prev_slot(k);
            if (!p) break;
            buffer_[*p] = digits[d];
            k = *p;
        }
        changed_ = true;
        std::size_t n = next_slot(dot);
        pos_ = n < buffer_.size() ? n : pos_;
    }

    // Moving the cursor first means the user edits the number rather than
    // replacing it.
    void left() {
        typed_ = true;
        if (auto p = prev_slot(pos_)) pos_ = *p;
    }
    void right() {
        typed_ = true;
        std::size_t n = next_slot(pos_);
        if (n < buffer_.size()) pos_ = n;
    }
    void home() {
        typed_ = true;
        pos_ = first();
    }
    // Goes to the blank just after the text, or to the last open position when the text fills the
    // field. In "AB   " it walks back from position 4 to 2; in a blank field it reaches the first
    // open position.
    void end() {
        typed_ = true;
        std::size_t k = last();
        while (k > first() && buffer_[k] == ' ') {
            auto p = prev_slot(k);
            if (!p) break;
            if (buffer_[*p] != ' ') break;
            k = *p;
        }
        pos_ = k;
    }
    // The previous open position may lie beyond a fixed character; del() then closes up that
    // earlier run and leaves the later one alone.
    void backspace() {
        auto p = prev_slot(pos_);
        if (!p) return;
        pos_ = *p;
        del();
    }
    // Closes the gap only up to the next fixed character and blanks the freed position, so
    // deleting at the start of "12/25/2024" gives "2 /25/2024".
    void del() {
        if (pos_ >= buffer_.size() || !editable_[pos_]) return;
        std::size_t end = pos_;
        while (end < buffer_.size() && editable_[end]) ++end;
        std::move(buffer_.begin() + long(pos_) + 1, buffer_.begin() + long(end),
                  buffer_.begin() + long(pos_));
        buffer_[end - 1] = ' ';
        typed_ = changed_ = true;
    }
    void clear_to_end() {
        for (std::size_t k = pos_; k < buffer_.size(); ++k)
            if (editable_[k]) buffer_[k] = ' ';
        typed_ = changed_ = true;
    }
    // Goes back to what the variable holds now, so an edit that a hot key has already stored is
    // not undone.
    void undo() { reload(); }
    void toggle_insert() { insert_ = !insert_; }
    bool insert_mode() const { return insert_; }

    // The buffer as the variable's value; false for an impossible date.
    bool valid_text() const {
        if (is_date()) return enterable_date(buffer_).has_value();
        return true;
    }
    void store() {
        // An untouched field must not be written back: its text may show fewer decimals than the
        // number has, and storing it would lose the rest.
        if (!changed_) return;
        if (auto* d = std::get_if<double*>(&field_.var)) {
            // Blanks and fixed characters such as thousands commas are dropped, so "1,234.50" is
            // read as 1234.50; a blank field stores 0.
            std::string num;
            for (std::size_t k = 0; k < buffer_.size(); ++k) {
                char c = buffer_[k];
                if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') num += c;
            }
            **d = num.empty() ? 0.0 : std::strtod(num.c_str(), nullptr);
        } else if (auto* s = std::get_if<std::string*>(&field_.var)) {
            **s = buffer_;
        } else if (auto* dt = std::get_if<Date*>(&field_.var)) {
            // A date that cannot be entered leaves the variable alone. A hot key can cause this
            // halfway through typing, as it stores without calling valid_text() first.
            if (auto parsed = enterable_date(buffer_)) **dt = *parsed;
        }
        changed_ = false;
    }

    // Needed after a rollback: store() has cleared the flag, and without setting it again the next
    // store() would skip the text still on screen and the check would pass on the old value.
    void mark_changed() { changed_ = true; }
    const std::string& buffer() const { return buffer_; }
    std::size_t pos() const { return pos_; }

  private:
    // Held by reference, so the Field must stay where it is while the Editor lives; adding to the
    // form's vector could move it.
    const Field& field_;
    Picture pic_;
    std::string buffer_;
    std::vector<bool> editable_;
    std::size_t pos_ = 0;
    bool changed_ = false;
    // Whether editing of the present number has begun; while false, the first digit or point
    // clears it.
    bool typed_ = false;
    bool insert_ = false;
};

// The keys that edit the text in place, each one step of the editor.
using EditStep = void (Editor::*)();
EditStep edit_step(int k) {
    struct EditKey {
        int key;
        EditStep step;
    };
    static constexpr EditKey kEditKeys[] = {
        {key::Left, &Editor::left},           {key::Right, &Editor::right},
        {key::Home, &Editor::home},           {key::End, &Editor::end},
        {key::Backspace, &Editor::backspace}, {key::Del, &Editor::del},
        {key::CtrlY, &Editor::clear_to_end},  {key::CtrlU, &Editor::undo},
        {key::Ins, &Editor::toggle_insert},
    };
    for (const EditKey& e : kEditKeys)
        if (e.key == k) return e.step;
    return nullptr;
}

using VarValue = std::variant<double, std::string, Date>;

VarValue read_var(const Field& f) {
    if (auto* d = std::get_if<double*>(&f.var)) return **d;
    if (auto* s = std::get_if<std::string*>(&f.var)) return **s;
    return **std::get_if<Date*>(&f.var);
}

// The value must be of the kind the field points to, or std::get throws; one that read_var took
// from the same field fits.
void write_var(const Field& f, const VarValue& v) {
    if (auto* d = std::get_if<double*>(&f.var))
        **d = std::get<double>(v);
    else if (auto* s = std::get_if<std::string*>(&f.var))
        **s = std::get<std::string>(v);
    else
        **std::get_if<Date*>(&f.var) = std::get<Date>(v);
}

void show(Term& term, const Field& f, std::uint8_t attr, const std::string& text) {
    term.screen().write(f.row, f.col, text, attr);
}

}  // namespace

std::string field_text(const Field& f) {
    if (auto* d = std::get_if<double*>(&f.var)) {
        if (f.picture.empty()) return display_number(**d, 2);
        return transform(**d, f.picture);
    }
    if (auto* dt = std::get_if<Date*>(&f.var)) return (*dt)->to_string();
    const std::string& s = **std::get_if<std::string*>(&f.var);
    if (f.picture.empty()) return s;
    std::string out = transform(s, f.picture);
    // The string's own length is the field's width, so the text is cut or padded to it, and
    // storing the buffer keeps that length.
    out.resize(s.size(), ' ');
    return out;
}

// The returned reference holds only until the form grows again, since push_back may move the
// fields. The variable behind `var` must outlive the form's use.
Field& place(Term& term, std::vector<Field>& form, int row, int col, std::string name,
             std::variant<double*, std::string*, Date*> var, std::string picture,
             std::function<bool()> valid, std::string_view colour) {
    Field f;
    f.row = row;
    f.col = col;
    f.name = std::move(name);
    f.var = var;
    f.picture = std::move(picture);
    f.valid = std::move(valid);
    if (colour.empty()) {
        f.unselected = term.colours().unselected;
        f.selected = term.colours().enhanced;
    } else {
        // A single pair without a comma serves for both states.
        auto comma = colour.find(',');
        f.unselected = parse_pair(colour.substr(0, comma));
        f.selected =
            comma == std::string_view::npos ? f.unselected : parse_pair(colour.substr(comma + 1));
    }
    f.confirm = term.settings().confirm;
    show(term, f, f.unselected, field_text(f));
    form.push_back(std::move(f));
    return form.back();
}

// The key returned may be an ordinary character, when typing fills the last field and it does not
// wait for Enter. An empty form returns 0 at once.
int read_form(Term& term, std::vector<Field>& form, std::size_t start) {
    if (form.empty()) return 0;
    std::size_t cur = std::min(start, form.size() - 1);
    const CursorShape shape_before = term.cursor_shape();
    int key = 0;
    for (;;) {
        Field& f = form[cur];
        // Built anew on each visit, so insert mode starts off in every field.
        Editor ed(f);
        enum class Exit { None, Next, Prev, Stay, End, Escape } exit = Exit::None;
        auto draw = [&] {
            show(term, f, f.selected, ed.buffer());
            term.set_cursor(f.row, f.col + static_cast<int>(ed.pos()));
            term.set_cursor_shape(ed.insert_mode() ? CursorShape::Insert : CursorShape::Normal);
        };
        VarValue stored;
        // A click on another field leaves this one as Down or Up would, towards
        // that field, and goes to it once this field's checks let it go.
        std::optional<std::size_t> clicked;
        // Down or Up stands in for the click only to run the leaving checks; `clicked` then names
        // the real target, so a click can skip several fields.
        auto click = [&](const MouseEvent& e) {
            if (e.kind != MouseEvent::Kind::Press) return 0;
            for (std::size_t j = 0; j < form.size(); ++j) {
                const Field& g = form[j];
                if (j == cur || !hits(e, g.row, g.col, static_cast<int>(field_text(g).size())))
                    continue;
                clicked = j;
                return j > cur ? key::Down : key::Up;
            }
            return 0;
        };
        while (exit == Exit::None) {
            // Forgets a click whose move was refused, or a later Tab would jump to that field.
            clicked.reset();
            draw();
            // A hot key stores the edit first; afterwards the entry goes on where it
            // was, unless the action gave the variable a new value to show.
            key = term.wait_key(
                f.name,
                [&] {
                    ed.store();
                    stored = read_var(f);
                },
                [&] {
                    if (!(read_var(f) == stored)) ed.reload();
                    draw();
                },
                click);
            switch (key) {
                case key::Enter:
                    exit = Exit::Next;
                    break;
                case key::Down:
                case key::Tab:
                    // On the last field Down stays where Enter would end the form. Stay still
                    // stores and checks, then opens the same field afresh.
                    exit = cur + 1 < form.size() ? Exit::Next : Exit::Stay;
                    break;
                case key::Up:
                case key::ShiftTab:
                    exit = cur > 0 ? Exit::Prev : Exit::Stay;
                    break;
                case key::PgUp:
                case key::PgDn:
                case key::CtrlW:
                    exit = Exit::End;
                    break;
                case key::Esc:
                    exit = Exit::Escape;
                    break;
                default:
                    // Editing keys are looked up before ordinary characters. The range test keeps
                    // what type() gets within what the character tests accept.
                    if (const auto step = edit_step(key)) {
                        (ed.*step)();
                    } else if (key >= 32 && key < 256 && ed.type(key) && !f.confirm) {
                        exit = Exit::Next;
                    }
                    break;
            }
            if (exit == Exit::Escape) break;
            if (exit != Exit::None) {
                // Leaving the field: an impossible date or a failed check keeps the
                // cursor where it is, silently.
                if (!ed.valid_text()) {
                    exit = Exit::None;
                    continue;
                }
                // A refused value is not stored: the variable keeps what it had and
                // the field keeps what was typed.
                auto before = read_var(f);
                // The check takes no argument and looks at the variable, so the new value has to
                // be in place before it runs.
                ed.store();
                if (f.valid && !f.valid()) {
                    write_var(f, before);
                    ed.mark_changed();
                    exit = Exit::None;
                    continue;
                }
            }
        }
        // Drawn from the variable and not the buffer, so an edit dropped by Escape disappears and
        // a number shows in its proper format.
        show(term, f, f.unselected, field_text(f));
        if (exit == Exit::Escape || exit == Exit::End) break;
        if (clicked) {
            cur = *clicked;
        } else if (exit == Exit::Next) {
            if (cur + 1 >= form.size()) break;
            ++cur;
        } else if (exit == Exit::Prev) {
            // Cannot go below 0, as Prev is chosen only when an earlier field exists.
            --cur;
        }
    }
    term.set_cursor_shape(shape_before);
    return key;
}

}  // namespace screen
