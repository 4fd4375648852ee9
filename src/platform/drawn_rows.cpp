/*
 * Puts a write_bank in the bitmap that reports each row before returning its address, and keeps
 * the library's own in a file-wide variable until the watch stops.
 */
#include "drawn_rows.h"

#include <allegro.h>
#include <cstdint>

namespace {

void (*row_note)(int) = nullptr;
void* library_write_bank = nullptr; // the bitmap's own row access, put back before it goes

uintptr_t noting_write_bank(BITMAP* bitmap, int row) {
    row_note(row);
    return reinterpret_cast<uintptr_t>(bitmap->line[row]);
}

} // namespace

void note_drawn_rows(BITMAP* bitmap, void (*note)(int row)) {
    // Set before the swap, because the new bank calls row_note without a null check.
    row_note = note;
    library_write_bank = bitmap->write_bank;
    bitmap->id |= BMP_ID_SYSTEM;
    bitmap->write_bank = reinterpret_cast<void*>(noting_write_bank);
}

void stop_noting_drawn_rows(BITMAP* bitmap) {
    bitmap->id &= ~BMP_ID_SYSTEM;
    bitmap->write_bank = library_write_bank;
}
