#include "shell/screen_table.h"

#include <memory>

namespace shell {

namespace {

// One hot key's binding: the row's action, and how often it is open now.
class HotKeyBinding {
  public:
    HotKeyBinding(App& app, const ScreenRow& row) : app_(app), row_(row) {}

    void bind(const std::shared_ptr<HotKeyBinding>& self) {
        app_.term.bind(row_.hot_key,
                       [self](const screen::HotKeyContext& ctx) { self->serve(ctx); });
        self_ = self;
    }

  private:
    // Puts the binding back however the screen returns (a fault unwinds it too).
    struct Rebind {
        HotKeyBinding& b;
        ~Rebind() {
            --b.open_;
            if (b.row_.while_open == WhileOpen::Plain)
                if (auto self = b.self_.lock()) b.bind(self);
        }
    };

    void serve(const screen::HotKeyContext& ctx) {
        if (!row_.run || (open_ > 0 && row_.while_open == WhileOpen::Ignored)) return;
        if (row_.most_open > 0 && open_ >= row_.most_open) {
            app_.term.tone(125, 1);
            return;
        }
        ++open_;
        if (row_.while_open == WhileOpen::Plain) app_.term.unbind(row_.hot_key);
        Rebind rebind{*this};
        row_.run(app_, ctx);
    }

    App& app_;
    const ScreenRow row_;
    std::weak_ptr<HotKeyBinding> self_;
    int open_ = 0;  // how many of its screens are open over each other
};

}  // namespace

const ScreenRow* find_screen(const ScreenTable& table, std::string_view routine) {
    for (const auto& row : table)
        if (row.routine == routine) return &row;
    return nullptr;
}

ScreenRow* find_screen(ScreenTable& table, std::string_view routine) {
    for (auto& row : table)
        if (row.routine == routine) return &row;
    return nullptr;
}

void bind_hot_keys(App& app, const ScreenTable& table) {
    for (const auto& row : table) {
        if (row.hot_key == 0) continue;
        auto binding = std::make_shared<HotKeyBinding>(app, row);
        binding->bind(binding);
    }
}

}  // namespace shell
