// The services reaching down into the platform and the desktop's arithmetic: builds.
#include "desktop/window_watchdog.h"
#include "platform/end_signals.h"
#include "records/preferences.h"

bool probe_reaches_down() {
    return end_signal_received() || WINDOW_WATCH_TIMES.limit.count() == 0;
}
