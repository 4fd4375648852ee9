#include "unsaved_hall_of_fame.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "records/file_bytes.h"

namespace {

constexpr size_t WORDS = (HALL_OF_FAME_FILE_SIZE + 7) / 8;

// A sequence lock: the writer (the game's thread, the only one) makes the count odd while it
// writes and even again after; a reader takes a copy and keeps it only when the count was
// even and the same before and after. Every word is an atomic, so that a copy taken during a
// write is merely discarded, never undefined.
struct Published {
    std::atomic<uint64_t> sequence{0};
    std::atomic<uint64_t> words[WORDS] = {};
    std::atomic<bool> unsaved{false};
};

constinit Published published;

void publish(const unsigned char (&bytes)[HALL_OF_FAME_FILE_SIZE], bool unsaved) {
    uint64_t words[WORDS] = {};
    std::memcpy(words, bytes, sizeof bytes);
    const uint64_t sequence = published.sequence.load(std::memory_order_relaxed);
    published.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (size_t i = 0; i < WORDS; ++i)
        published.words[i].store(words[i], std::memory_order_relaxed);
    published.unsaved.store(unsaved, std::memory_order_relaxed);
    published.sequence.store(sequence + 2, std::memory_order_release);
}

} // namespace

void hall_of_fame_changed(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES]) {
    unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
    encode_hall_of_fame(tables, bytes);
    publish(bytes, true);
}

bool save_changed_hall_of_fame(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES],
                               const char* path) {
    unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
    encode_hall_of_fame(tables, bytes);
    publish(bytes, true); // until the file holds them, these are what a lost display saves
    const bool saved = save_game_file(path, bytes, sizeof bytes);
    if (saved)
        publish(bytes, false);
    return saved;
}

bool hall_of_fame_unsaved() {
    unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
    return published_hall_of_fame(bytes);
}

bool published_hall_of_fame(unsigned char (&bytes)[HALL_OF_FAME_FILE_SIZE]) {
    uint64_t words[WORDS];
    bool unsaved = false;
    for (;;) {
        const uint64_t before = published.sequence.load(std::memory_order_acquire);
        for (size_t i = 0; i < WORDS; ++i)
            words[i] = published.words[i].load(std::memory_order_relaxed);
        unsaved = published.unsaved.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        const uint64_t after = published.sequence.load(std::memory_order_relaxed);
        if (before == after && before % 2 == 0)
            break;
    }
    std::memcpy(bytes, words, sizeof bytes);
    return unsaved;
}

bool save_published_hall_of_fame(const char* path) {
    unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
    if (!published_hall_of_fame(bytes))
        return true;
    return save_game_file(path, bytes, sizeof bytes);
}
