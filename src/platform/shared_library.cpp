/*
 * Passes straight through to the POSIX loader; RTLD_NOW makes unresolved symbols fail the open
 * instead of a later call.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

void* dl_open(const std::string& name) {
    return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void dl_close(void* library) {
    ::dlclose(library);
}

void* dl_symbol(void* library, const char* symbol) {
    return ::dlsym(library, symbol);
}

}  // namespace platform
