#pragma once
// The bytes of a recording as it grows: appended in chunks that never move, published a frame at
// a time, so that a crash handler can read what was published without a lock or an allocation.
// The oldest chunks can be given back (the last minute keeps only what it needs).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "app/ReplayFormat.h"

namespace mb {

class ReplayBytes {
public:
    static constexpr std::size_t kChunk = 64u << 10;
    static constexpr std::size_t kSlots = kMaxReplayBytes / kChunk;

    ReplayBytes() = default;
    ~ReplayBytes();
    ReplayBytes(const ReplayBytes&) = delete;
    ReplayBytes& operator=(const ReplayBytes&) = delete;

    // Appends and publishes. False (nothing appended) when the bytes kept would pass the limit.
    bool append(const unsigned char* data, std::size_t size);
    // Offsets count every byte ever appended: [begin(), end()) is kept.
    std::uint64_t begin() const { return begin_.load(std::memory_order_acquire); }
    std::uint64_t end() const { return end_.load(std::memory_order_acquire); }
    // Gives back the whole chunks before `offset`.
    void dropBefore(std::uint64_t offset);

    // Calls f(data, size) for the pieces of [from, to) in order; only touches memory, so it may
    // run in a signal handler. `from` and `to` must lie within what is kept.
    template <class F>
    void read(std::uint64_t from, std::uint64_t to, F&& f) const {
        while (from < to) {
            std::uint64_t chunk = from / kChunk;
            std::size_t in = static_cast<std::size_t>(from % kChunk);
            std::size_t n = static_cast<std::size_t>(to - from < kChunk - in ? to - from : kChunk - in);
            const unsigned char* p = slots_[chunk % kSlots].load(std::memory_order_acquire);
            if (!p) return;
            f(p + in, n);
            from += n;
        }
    }

private:
    std::array<std::atomic<unsigned char*>, kSlots> slots_{};
    std::atomic<std::uint64_t> begin_{0};
    std::atomic<std::uint64_t> end_{0};
};

}  // namespace mb
