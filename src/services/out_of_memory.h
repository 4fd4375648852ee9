// Memory running out: a message that says so and status 1, never an abort.
#pragma once

constexpr const char* OUT_OF_MEMORY_TEXT = "KALEVRIN ran out of memory.";

// First thing at start-up: from here on an allocation of the game's own that fails ends the
// program through out_of_memory (the display's connection lost for want of memory says so
// too, see display_loss). And when the memory left could not hold the library's start, it
// ends here: the X library stops the program with an assertion when an allocation fails
// inside it.
void guard_start_up_memory();

// Shows a start-up failure: in the library's message box once the library runs and memory is
// left for the box, otherwise on standard error. The library's box would crash without memory.
__attribute__((format(printf, 1, 2))) void show_start_up_message(const char* format, ...);

// Says that memory ran out, shuts the library down and exits with status 1.
[[noreturn]] void out_of_memory();
