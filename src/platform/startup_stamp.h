// The moment the game's first frame is on the X server, for the start-up benchmark
// (bench/startup). Only a build configured with -DKALEVRIN_STARTUP_STAMP=ON writes it; in any
// other the call below is empty and compiles to nothing.
#pragma once

#if KALEVRIN_STARTUP_STAMP
// The first time only: waits until the X server has taken every request made so far (the
// frame drawn), then writes "first frame <nanoseconds>" on standard output, the time on the
// system's monotonic clock, which the benchmark compares with the moment it started the game.
void stamp_first_frame();
#else
inline void stamp_first_frame() {}
#endif
