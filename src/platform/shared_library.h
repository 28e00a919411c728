#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

// A shared library opened with dlopen when first needed, so that the program
// starts without it (and without what it pulls in).
namespace platform {

// Dynamic-loader calls, behind one seam.
void* dl_open(const std::string& name);  // nullptr when it cannot be opened
void dl_close(void* library);
void* dl_symbol(void* library, const char* symbol);

// Binds entry points of one opened library by their names.
struct Symbols {
    void* library;
    // Whether `symbol` is there; `entry` points at it (or is null).
    template <typename F>
    bool operator()(const char* symbol, F& entry) const {
        void* address = dl_symbol(library, symbol);
        // A function pointer from dlsym's object pointer: what POSIX guarantees.
        entry = reinterpret_cast<F>(address);
        return address != nullptr;
    }
};

// The entry points of the library `name` (a file name dlopen looks for, or a
// path), bound into an Api by `bind_all(Symbols, Api&)` at the first call for
// that name and kept, with the library open, for the rest of the run (a
// library may keep state per thread that a close would pull from under it);
// nullptr when it cannot be opened or `bind_all` finds one missing.
template <typename Api, typename BindAll>
const Api* open_library(const std::string& name, BindAll bind_all) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<Api>> opened;
    const std::lock_guard<std::mutex> guard(lock);
    auto it = opened.find(name);
    if (it == opened.end()) {
        std::unique_ptr<Api> api;
        if (void* library = dl_open(name)) {
            api = std::make_unique<Api>();
            if (!bind_all(Symbols{library}, *api)) {
                dl_close(library);
                api.reset();
            }
        }
        it = opened.emplace(name, std::move(api)).first;
    }
    return it->second.get();
}

}  // namespace platform
