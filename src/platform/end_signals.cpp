/*
 * Turns SIGTERM, SIGHUP and SIGINT into one atomic flag. Handlers go in both before and after the
 * library starts, and the signals stay blocked in between.
 */
#include "end_signals.h"

#include <csignal>
#include <pthread.h>

std::atomic<bool> end_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free,
              "the handler may only touch a lock-free flag");

namespace {

bool interrupt_ignored = false;

extern "C" void request_end(int) {
    end_requested.store(true);
}

void handle(int signal_number) {
    struct sigaction action = {};
    action.sa_handler = request_end;
    sigemptyset(&action.sa_mask);
    // An interrupted system call that can be restarted resumes instead of failing with EINTR; the
    // flag alone carries the news.
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

void ignore(int signal_number) {
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void block(int how) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(how, &signals, nullptr);
}

void put_handlers_in_place() {
    handle(SIGTERM);
    handle(SIGHUP);
    if (interrupt_ignored)
        ignore(SIGINT); // the library put its own handler there; a background job ignores it
    else
        handle(SIGINT);
}

} // namespace

void note_ignored_signals() {
    struct sigaction current = {};
    // With a null new action, sigaction only reads the current one.
    interrupt_ignored = sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void hold_end_signals() {
    put_handlers_in_place();
    block(SIG_BLOCK);
}

void install_end_signal_handlers() {
    put_handlers_in_place();
    // Unblocked last: a pending signal is delivered at once and must find the game's handler, not
    // the library's.
    block(SIG_UNBLOCK);
}
