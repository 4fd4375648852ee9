// ThreadSanitizer's settings, built into every program of the thread-sanitizer tree (make
// check-tsan): the end-to-end harness starts the game with an environment of its own, where
// TSAN_OPTIONS would not reach it. The first report ends the program with status 66, so that
// the test that started it fails, and goes to a file of its own under the tree's
// tsan-reports/, which make check-tsan shows and fails on even when no test looked at that
// program's status, and where it cannot change the output a test compares.
extern "C" const char* __tsan_default_options() {
    return "halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=" TSAN_SUPPRESSIONS
           ":log_path=" TSAN_REPORTS;
}
