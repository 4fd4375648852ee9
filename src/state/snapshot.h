// A value that one thread publishes and any other thread reads whole, without a lock: for what
// another thread must take from the game's thread at a moment neither chooses, as the save
// when the X display is lost takes the settings. A read gives the latest value published in
// full, never a mix of two.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

template <typename T> class Snapshot {
    static_assert(std::is_trivially_copyable_v<T>, "a snapshot is copied byte for byte");

  public:
    // The publishing thread only: `value` is what the readers get from now on.
    void publish(const T& value) {
        uint64_t words[WORDS] = {};
        std::memcpy(words, &value, sizeof(T));
        // An odd count while the words change; a reader that reads any word of this value
        // also sees the count that announced it, and reads again.
        const uint32_t count = count_.load(std::memory_order_relaxed);
        count_.store(count + 1, std::memory_order_relaxed);
        for (int i = 0; i < WORDS; ++i)
            words_[i].store(words[i], std::memory_order_release);
        count_.store(count + 2, std::memory_order_release);
    }

    // Any thread but the publishing one in the middle of a publish: the latest value
    // published; false, with `value` untouched, before the first.
    bool read(T& value) const {
        for (;;) {
            const uint32_t before = count_.load(std::memory_order_acquire);
            uint64_t words[WORDS];
            for (int i = 0; i < WORDS; ++i)
                words[i] = words_[i].load(std::memory_order_acquire);
            if (before % 2 == 0 && count_.load(std::memory_order_relaxed) == before) {
                if (before == 0)
                    return false;
                std::memcpy(&value, words, sizeof(T));
                return true;
            }
            std::this_thread::yield(); // a publish under way: it takes a few stores
        }
    }

  private:
    static constexpr int WORDS = static_cast<int>((sizeof(T) + 7) / 8);
    std::atomic<uint32_t> count_{0};
    std::atomic<uint64_t> words_[WORDS] = {};
};
