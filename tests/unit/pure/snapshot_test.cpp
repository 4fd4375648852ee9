#include "state/snapshot.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Fields that all follow from `n`, over several cache lines, so that a mix of two values
// shows: within one line the processor would mostly hand a reader the line whole anyway.
struct Sample {
    int32_t n;
    bool odd;
    int64_t multiples[40];
};

Sample sample(int32_t n) {
    Sample s{n, n % 2 != 0, {}};
    for (int i = 0; i < 40; ++i)
        s.multiples[i] = int64_t{n} * (i + 2);
    return s;
}

bool whole(const Sample& s) {
    for (int i = 0; i < 40; ++i)
        if (s.multiples[i] != int64_t{s.n} * (i + 2))
            return false;
    return s.odd == (s.n % 2 != 0);
}

TEST(Snapshot, NothingIsReadBeforeTheFirstPublish) {
    Snapshot<Sample> snapshot;
    Sample read = sample(-7);
    EXPECT_FALSE(snapshot.read(read));
    EXPECT_EQ(read.n, -7) << "a read before any publish changed its argument";
    snapshot.publish(sample(12));
    ASSERT_TRUE(snapshot.read(read));
    EXPECT_EQ(read.n, 12);
    EXPECT_TRUE(whole(read));
}

// A writer thread publishes value after value while the reader reads: every read is one whole
// value, never older than the one before it, and the last read after the writer has ended is
// the last value published.
TEST(Snapshot, AReaderBesideAWriterThreadReadsWholeValuesInOrder) {
    constexpr int32_t VALUES = 200000;
    Snapshot<Sample> snapshot;
    snapshot.publish(sample(0));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int32_t n = 1; n <= VALUES; ++n)
            snapshot.publish(sample(n));
        done.store(true);
    });
    std::string wrong;
    int32_t last = 0;
    long reads = 0;
    while (!done.load() && wrong.empty()) {
        Sample read{};
        if (!snapshot.read(read))
            wrong = "nothing read after a publish";
        else if (!whole(read))
            wrong = "a mix of values around " + std::to_string(read.n);
        else if (read.n < last)
            wrong = std::to_string(read.n) + " read after " + std::to_string(last);
        else
            last = read.n;
        ++reads;
    }
    writer.join();
    EXPECT_TRUE(wrong.empty()) << wrong << " (read " << reads << " times)";
    Sample read{};
    ASSERT_TRUE(snapshot.read(read));
    EXPECT_EQ(read.n, VALUES);
    EXPECT_TRUE(whole(read));
}

} // namespace
