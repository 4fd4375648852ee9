#include "display_loss.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "platform/display_connection.h"
#include "services/out_of_memory.h"

namespace {

std::atomic<void (*)()> armed_save{nullptr};
std::atomic<bool> ending{false};

} // namespace

void watch_display_connection() {
    on_display_connection_lost(end_on_display_loss);
}

void save_on_display_loss(void (*save)()) {
    armed_save.store(save);
}

void end_on_display_loss(int reason) {
    // Both the main thread and the input thread may find the connection gone.
    if (ending.exchange(true)) {
        for (;;)
            pause();
    }
    // Without memory even the save's few allocations would fail, into the out-of-memory
    // ending, which shows a message through the library: leave the file as it is.
    void (*save)() = armed_save.load();
    if (save != nullptr && reason != ENOMEM)
        save();
    std::fprintf(stderr, "%s\n", reason == ENOMEM ? OUT_OF_MEMORY_TEXT : DISPLAY_LOST_TEXT);
    std::fflush(stderr);
    _exit(1);
}
