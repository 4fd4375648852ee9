/*
 * Keeps one process-wide, mutex-guarded list of timed lines and ties it to GoogleTest's events.
 * Steps from the harness or a test, and failures reported by GoogleTest, go through the same
 * append function, so they stay in order of arrival. The start of a test resets the list and its
 * clock, a failure marks it, and the end of a marked test turns it into text for stdout and a
 * file. A passing test prints nothing.
 */
#include "test_log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

#ifndef E2E_FAILURE_DIR
#define E2E_FAILURE_DIR "e2e-failures"
#endif

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Enough for the end of a long test; the oldest steps go first.
constexpr size_t KEPT_STEPS = 600;

struct Log {
    std::mutex lock;
    Clock::time_point start = Clock::now();
    std::deque<std::string> lines;
    size_t dropped = 0;
    bool failed = false;
};

// Built on first use, so a step noted during static initialisation already finds a constructed
// log.
Log& log() {
    static Log the_log;
    return the_log;
}

// Whole seconds are padded to six places and milliseconds to three digits: 12345 gives "[
// 12.345 s] ".
std::string stamp(long long ms) {
    char text[32];
    std::snprintf(text, sizeof text, "[%6lld.%03lld s] ", ms / 1000, ms % 1000);
    return text;
}

void add_line(const std::string& line) {
    Log& l = log();
    const std::lock_guard<std::mutex> guard(l.lock);
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - l.start).count();
    // At the limit one line leaves for each that enters, and the count of lost lines is reported
    // with the log.
    if (l.lines.size() == KEPT_STEPS) {
        l.lines.pop_front();
        ++l.dropped;
    }
    l.lines.push_back(stamp(ms) + line);
}

// Names of parameterised tests contain slashes, which would otherwise act as directories in the
// path: "A/B.C/0" becomes "A_B.C_0".
std::string file_name_part(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-') ? c : '_';
    return out;
}

// Starts each test's log afresh, stamps its failures, and shows and keeps the log of a test
// that failed.
class StepListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Log& l = log();
        const std::lock_guard<std::mutex> guard(l.lock);
        l.start = Clock::now();
        l.lines.clear();
        l.dropped = 0;
        l.failed = false;
    }

    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed())
            return;
        std::ostringstream line;
        line << "FAILURE";
        if (result.file_name() != nullptr)
            line << " at " << result.file_name() << ":" << result.line_number();
        line << ":\n" << result.message();
        // add_line takes the same non-recursive mutex, so it must return before the lock is taken
        // below.
        add_line(line.str());
        const std::lock_guard<std::mutex> guard(log().lock);
        log().failed = true;
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        Log& l = log();
        std::ostringstream text;
        {
            // The lock covers only the copying into text; printing and file writing happen after
            // its release.
            const std::lock_guard<std::mutex> guard(l.lock);
            if (!l.failed)
                return;
            text << info.test_suite_name() << "." << info.name();
            if (info.value_param() != nullptr)
                text << " (" << info.value_param() << ")";
            text << ": its steps, timed from its start";
            if (l.dropped != 0)
                text << " (the first " << l.dropped << " left out)";
            text << "\n";
            for (const std::string& line : l.lines)
                text << line << "\n";
        }
        std::fputs(text.str().c_str(), stdout);
        std::fflush(stdout);

        std::error_code error;
        std::filesystem::create_directories(E2E_FAILURE_DIR, error);
        // The time and process id keep repeated or parallel runs of one test from sharing a file.
        const std::string name =
            std::string(E2E_FAILURE_DIR) + "/" +
            file_name_part(std::string(info.test_suite_name()) + "." + info.name()) + "." +
            std::to_string(std::time(nullptr)) + "." + std::to_string(::getpid()) + ".txt";
        std::ofstream(name) << text.str();
        std::printf("(kept in %s)\n", name.c_str());
    }
};

// Initialising this constant registers the listener before main runs; GoogleTest's listener list
// then owns and deletes it.
[[maybe_unused]] const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StepListener);
    return true;
}();

} // namespace

void step(const std::string& what) {
    add_line(what);
}

long long test_milliseconds() {
    Log& l = log();
    const std::lock_guard<std::mutex> guard(l.lock);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - l.start).count();
}

} // namespace e2e
