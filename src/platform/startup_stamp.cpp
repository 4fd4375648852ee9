/*
 * Syncs with the X server before reading the clock, so the printed time includes its handling of
 * the frame.
 */
#include "startup_stamp.h"

#if KALEVRIN_STARTUP_STAMP

#include <cstdio>
#include <ctime>

#include <allegro.h>
#include <xalleg.h>

void stamp_first_frame() {
    static bool stamped = false;
    if (stamped)
        return;
    stamped = true;
    if (_xwin.display != nullptr)
        XSync(_xwin.display, False);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened before multiplying: 3 s and 5 ns print 3000000005.
    std::printf("first frame %lld\n",
                static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec);
    std::fflush(stdout);
}

#endif
