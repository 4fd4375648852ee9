// The crash-kill driver: saves the hall of fame and the preferences in <folder> over and
// over, the two contents in turn, until it is killed. It writes one byte to standard output
// when it starts saving, so that the test knows it is under way.
#include <cstdio>
#include <unistd.h>

#include "save_contents.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    if (write(1, "s", 1) != 1)
        return 1;
    for (int which = 1;; which = 1 - which)
        crash_kill::save_both(argv[1], which);
}
