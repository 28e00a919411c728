#include "shell/help.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "screen/guards.h"
#include "screen/keys.h"
#include "shell/help_topics.h"
#include "shell/toolkit.h"

namespace shell {

namespace {

namespace key = screen::key;

// Bright white on cyan, with no visible highlight, and red on cyan for the note.
constexpr std::string_view kHelpColour = "W+/BG+,W+/BG+,,,W+/BG+";
constexpr std::string_view kNoteColour = "R/BG+,R/BG+,,,R/BG+";

// The text window of a topic.
constexpr int kTextTop = 6, kTextLeft = 5, kTextRows = 15, kTextWidth = 71;

void main_menu_help(App& app) {
    auto& t = app.term;
    SHADOWBOX(app, 8, 8, 21, 74);
    t.set_colour(kHelpColour);
    t.clear(7, 6, 21, 72);
    t.double_box(7, 6, 21, 72);
    t.say(8, CENTER(kMainHelpTitle), kMainHelpTitle);
    t.say(9, CENTER(kMainHelpSubtitle), kMainHelpSubtitle);
    t.say(10, 23, std::string(34, '-'));
    int row = 11;
    for (auto line : main_menu_help_lines()) t.say(row++, 10, line);
    t.say(20, CENTER(kMainHelpPrompt), kMainHelpPrompt);
    t.wait_key();
}

// The scrolling list of a topic: `top` is the first line in the window, `cur`
// the highlighted one, which looks like the others.
class TextWindow {
  public:
    TextWindow(screen::Term& t, const std::vector<std::string>& lines) : t_(t), lines_(lines) {
        // The list ends at the first empty line.
        n_ = static_cast<int>(std::find(lines.begin(), lines.end(), std::string()) - lines.begin());
    }

    int size() const { return n_; }

    void draw() const {
        const auto& colours = t_.colours();
        for (int k = 0; k < kTextRows; ++k) {
            const int i = top_ + k;
            std::string text = i < n_ ? lines_[static_cast<std::size_t>(i)] : std::string();
            text.resize(kTextWidth, ' ');
            t_.say(kTextTop + k, kTextLeft, text, i == cur_ ? colours.enhanced : colours.standard);
        }
        t_.set_cursor(kTextTop + cur_ - top_, kTextLeft);
    }

    // Moves by one key; false for a key that closes the window.
    bool move(int k) {
        const int last = n_ - 1, last_top = std::max(0, n_ - kTextRows);
        switch (k) {
            case key::Esc:
            case key::Enter:
            case key::Left:
            case key::Right:
                return false;
            case key::Down:
                go(cur_ + 1);
                break;
            case key::Up:
                go(cur_ - 1);
                break;
            case key::PgDn:
                if (cur_ < last) {
                    top_ = std::min(top_ + kTextRows, last_top);
                    go(cur_ + kTextRows);
                }
                break;
            case key::PgUp:
                if (cur_ > 0) {
                    top_ = std::max(top_ - kTextRows, 0);
                    go(cur_ - kTextRows);
                }
                break;
            case key::Home:
            case key::CtrlPgUp:
                top_ = 0;
                go(0);
                break;
            case key::End:
            case key::CtrlPgDn:
                top_ = last_top;
                go(last);
                break;
            case key::CtrlHome:
                go(top_);
                break;
            case key::CtrlEnd:
                go(top_ + kTextRows - 1);
                break;
            default:
                if (k >= 32 && k < 256) seek(k);
                break;
        }
        return true;
    }

    // Scrolls the text by `lines` (down positive) as far as it goes, the
    // highlighted line kept within the window.
    void scroll(int lines) {
        top_ = std::clamp(top_ + lines, 0, std::max(0, n_ - kTextRows));
        cur_ = std::clamp(cur_, top_, std::min(n_ - 1, top_ + kTextRows - 1));
    }

  private:
    // Highlights line i (kept within the text), scrolling it into the window.
    void go(int i) {
        cur_ = std::clamp(i, 0, n_ - 1);
        if (cur_ < top_) top_ = cur_;
        if (cur_ >= top_ + kTextRows) top_ = cur_ - kTextRows + 1;
    }

    // The next line that begins with the character, from the one after the
    // highlighted line round to the line before it.
    void seek(int ch) {
        const int want = std::toupper(ch);
        for (int step = 1; step < n_; ++step) {
            const int i = (cur_ + step) % n_;
            const auto& line = lines_[static_cast<std::size_t>(i)];
            if (std::toupper(static_cast<unsigned char>(line[0])) == want) {
                go(i);
                return;
            }
        }
    }

    screen::Term& t_;
    const std::vector<std::string>& lines_;
    int n_ = 0, top_ = 0, cur_ = 0;
};

}  // namespace

void HELP(App& app, const screen::HotKeyContext& context, const ScreenTable& screens) {
    auto& t = app.term;
    const ScreenRow* row = find_screen(screens, context.routine);
    const HelpChoice help = row ? row->help : HelpChoice{};
    if (help.kind == HelpChoice::Kind::Tone || app.state.INHELP) {
        t.tone(125, 1);
        return;
    }
    screen::Routine routine(t, "HELP");
    screen::KeptColour colour(t);
    screen::CursorFor cursor(t);
    screen::SavedScreen saved(t);
    screen::Kept<bool> in_help(app.state.INHELP);
    switch (help.kind) {
        case HelpChoice::Kind::KeyList:
            app.state.INHELP = true;
            main_menu_help(app);
            break;
        case HelpChoice::Kind::Text: {
            app.state.INHELP = true;
            t.set_colour(kHelpColour);
            const std::span<const std::string_view> topic = help.lines();
            const std::vector<std::string> lines(topic.begin(), topic.end());
            SHOWHELP(app, lines);
            break;
        }
        default:
            ERRMESS(app, kNoHelp, 13);
            break;
    }
}

void SHOWHELP(App& app, const std::vector<std::string>& lines) {
    screen::Routine routine(app.term, "SHOWHELP");
    auto& t = app.term;
    SHADOWBOX(app, 5, 5, 21, 77);
    t.clear(4, 4, 21, 76);
    t.double_box(4, 4, 21, 76);
    t.set_colour(kNoteColour);
    t.say(4, 51, kNavigateNote);
    t.set_colour(kHelpColour);
    TextWindow window(t, lines);
    if (window.size() == 0) return;
    // The wheel scrolls the text a line a step.
    const screen::MouseMap wheel = [&](const screen::MouseEvent& e) {
        if (e.kind == screen::MouseEvent::Kind::Wheel) {
            window.scroll(e.wheel);
            window.draw();
        }
        return 0;
    };
    for (;;) {
        window.draw();
        // A hot key draws over the window; it is drawn again when the key returns.
        if (!window.move(t.wait_key(
                {}, {}, [&] { window.draw(); }, wheel)))
            return;
    }
}

}  // namespace shell
