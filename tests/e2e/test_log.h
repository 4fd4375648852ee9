// The steps of the running end-to-end test, each with the time since the test began. The
// harness notes its own (the X server and the game started, every button and key pressed and
// released, every wait that gave up); a test may add its own with step(). When a test fails,
// its steps and every failure, in the order they came, are printed after it and kept in a file
// of their own under the build tree (e2e-failures/), so that a failure that shows once in many
// runs can still be read afterwards.
#pragma once

#include <string>

namespace e2e {

// Notes a step of the running test.
void step(const std::string& what);

// Milliseconds since the running test began.
long long test_milliseconds();

} // namespace e2e
