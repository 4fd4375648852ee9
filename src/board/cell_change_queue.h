// The ring of cell changes between the rules, which push, and the board view, which pops.
#pragma once

#include <cstdint>

constexpr int32_t CHANGE_QUEUE_SIZE = 784; // one slot per grid position

struct CellChange {
    int32_t x;
    int32_t y;
    int32_t state;
};

class CellChangeQueue {
  public:
    // Never fails and never blocks; the 784th push without a pop makes the queue read as empty.
    void push(int32_t x, int32_t y, int32_t state);
    // False, with the outputs untouched, when the queue is empty.
    bool pop(int32_t& x, int32_t& y, int32_t& state);
    // Drops every pending change: a new board never receives the old board's changes.
    void clear() { read_index = write_index; }
    bool empty() const { return read_index == write_index; }

    CellChange entries[CHANGE_QUEUE_SIZE] = {};
    int32_t read_index = 0;
    int32_t write_index = 0;
};

extern CellChangeQueue change_queue;
