/*
 * Exercises the ring of cell changes, where push adds an (x, y, state) triple and pop hands back
 * the oldest one or returns false. The ring has 784 slots and holds at most 783 entries, because
 * equal read and write indices mean empty.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/cell_change_queue.h"

namespace {

TEST(CellChangeQueue, PopOnEmptyLeavesOutputsAlone) {
    auto queue = std::make_unique<CellChangeQueue>();
    // Three distinct values, so that a write to an output or a swap would show.
    int32_t x = 11, y = 22, state = 33;
    EXPECT_FALSE(queue->pop(x, y, state));
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 22);
    EXPECT_EQ(state, 33);
}

TEST(CellChangeQueue, HoldsUpTo783EntriesInPushOrder) {
    auto queue = std::make_unique<CellChangeQueue>();
    // The coordinates walk a grid 28 wide: entry 782, the last, is (26, 27).
    for (int i = 0; i < 783; ++i)
        queue->push(i % 28, i / 28, i);
    for (int i = 0; i < 783; ++i) {
        int32_t x, y, state;
        ASSERT_TRUE(queue->pop(x, y, state)) << i;
        EXPECT_EQ(x, i % 28);
        EXPECT_EQ(y, i / 28);
        EXPECT_EQ(state, i);
    }
    int32_t x, y, state;
    EXPECT_FALSE(queue->pop(x, y, state));
}

TEST(CellChangeQueue, The784thPushWithoutPopEmptiesTheRing) {
    auto queue = std::make_unique<CellChangeQueue>();
    // The last push brings the write index round to the read index, so all 784 entries are lost,
    // not just the oldest.
    for (int i = 0; i < 784; ++i)
        queue->push(1, 1, i);
    int32_t x, y, state;
    EXPECT_FALSE(queue->pop(x, y, state));
}

TEST(CellChangeQueue, IndicesWrapAround) {
    auto queue = std::make_unique<CellChangeQueue>();
    int32_t x, y, state;
    // One push and one pop per round never fill the ring, but 784 rounds carry both indices past
    // the end and back to 0.
    for (int i = 0; i < 784; ++i) {
        queue->push(i % 28, 5, i);
        ASSERT_TRUE(queue->pop(x, y, state));
        ASSERT_EQ(state, i);
    }
    EXPECT_EQ(queue->read_index, 0);
    EXPECT_EQ(queue->write_index, 0);
    queue->push(3, 4, 12);
    queue->push(5, 6, 13);
    ASSERT_TRUE(queue->pop(x, y, state));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(state, 12);
    ASSERT_TRUE(queue->pop(x, y, state));
    EXPECT_EQ(state, 13);
    EXPECT_FALSE(queue->pop(x, y, state));
}

TEST(CellChangeQueue, ClearDropsPendingChangesAndKeepsWorking) {
    auto queue = std::make_unique<CellChangeQueue>();
    for (int i = 0; i < 500; ++i)
        queue->push(1, 2, i);
    queue->clear();
    int32_t x, y, state;
    EXPECT_FALSE(queue->pop(x, y, state));
    // 500 and 400 together exceed the ring, so this batch survives only if clear really gave up
    // the first one.
    for (int i = 0; i < 400; ++i)
        queue->push(7, 8, i);
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(queue->pop(x, y, state));
        EXPECT_EQ(state, i);
    }
    EXPECT_FALSE(queue->pop(x, y, state));
}

} // namespace
