#include "display_connection.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <X11/Xlib.h>

namespace {

std::atomic<void (*)(int)> handler{nullptr};

int connection_lost(Display*) {
    const int reason = errno;
    if (void (*lost)(int) = handler.load())
        lost(reason);
    std::_Exit(1); // Xlib would exit here; a handler that returns is no handler
}

} // namespace

void on_display_connection_lost(void (*lost)(int reason)) {
    handler.store(lost);
    XSetIOErrorHandler(connection_lost);
}
