#include "out_of_memory.h"

#include <allegro.h>
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {

// What the library's start takes beyond the program as it is loaded: its threads, the X
// connection and the screen's picture, with some room to spare.
constexpr size_t START_UP_MEMORY = size_t{28} << 20;

// What the library's message box takes (formatting, starting the program that shows it),
// with room to spare.
constexpr size_t MESSAGE_MEMORY = size_t{1} << 20;

bool memory_left_for_a_message() {
    void* probe = std::malloc(MESSAGE_MEMORY);
    std::free(probe);
    return probe != nullptr;
}

} // namespace

void guard_start_up_memory() {
    std::set_new_handler(out_of_memory);
    // Address space only: nothing is touched, nothing is kept.
    void* room = mmap(nullptr, START_UP_MEMORY, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        out_of_memory();
    munmap(room, START_UP_MEMORY);
}

void show_start_up_message(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (system_driver != nullptr && memory_left_for_a_message()) {
        // Without a box to show it in (no xmessage), the library prints the message on
        // standard output, buffered: it must reach the file or pipe before the game ends.
        allegro_message("%s", text);
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "%s\n", text);
        std::fflush(stderr);
    }
}

void out_of_memory() {
    // Shutting the library down calls back into the game (the window's hints are set again as
    // the screen goes) and may itself run out: the second time round, leave at once.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
        std::_Exit(1);
    show_start_up_message("%s", OUT_OF_MEMORY_TEXT);
    allegro_exit();
    std::_Exit(1);
}
