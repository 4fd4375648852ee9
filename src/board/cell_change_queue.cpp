/*
 * A ring buffer that returns changes in the order pushed; both indices wrap from 783 to 0, and
 * push overwrites old entries without checking for room.
 */
#include "cell_change_queue.h"

CellChangeQueue change_queue;

void CellChangeQueue::push(int32_t x, int32_t y, int32_t state) {
    entries[write_index] = {x, y, state};
    write_index = (write_index + 1) % CHANGE_QUEUE_SIZE;
}

bool CellChangeQueue::pop(int32_t& x, int32_t& y, int32_t& state) {
    if (empty())
        return false;
    const CellChange& change = entries[read_index];
    x = change.x;
    y = change.y;
    state = change.state;
    read_index = (read_index + 1) % CHANGE_QUEUE_SIZE;
    return true;
}
