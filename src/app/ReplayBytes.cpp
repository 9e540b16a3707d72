/*
 * Keeps a growing byte log in a ring of fixed-size chunks, addressed by offsets that only grow.
 * append() copies the bytes in and moves end_ last, so a reader that sees the new end_ also sees
 * the bytes behind it. dropBefore() frees old chunks, whose slots append() later fills anew.
 */
#include "app/ReplayBytes.h"

#include <cstring>

namespace mb {

ReplayBytes::~ReplayBytes() {
    for (auto& s : slots_) delete[] s.exchange(nullptr);
}

bool ReplayBytes::append(const unsigned char* data, std::size_t size) {
    std::uint64_t at = end_.load(std::memory_order_relaxed);
    // One chunk of room stays unused: begin_ lies on a chunk boundary, so the kept bytes can't
    // wrap onto a slot still in use.
    if (at + size - begin_.load(std::memory_order_relaxed) > kSlots * kChunk - kChunk) return false;
    std::uint64_t to = at + size;
    while (at < to) {
        std::uint64_t chunk = at / kChunk;
        std::size_t in = static_cast<std::size_t>(at % kChunk);
        std::size_t n = static_cast<std::size_t>(to - at < kChunk - in ? to - at : kChunk - in);
        std::atomic<unsigned char*>& slot = slots_[chunk % kSlots];
        unsigned char* p = slot.load(std::memory_order_relaxed);
        if (!p) {
            p = new unsigned char[kChunk];
            slot.store(p, std::memory_order_release);
        }
        std::memcpy(p + in, data, n);
        data += n;
        at += n;
    }
    end_.store(to, std::memory_order_release);
    return true;
}

void ReplayBytes::dropBefore(std::uint64_t offset) {
    std::uint64_t from = begin_.load(std::memory_order_relaxed);
    std::uint64_t keep = offset / kChunk * kChunk;
    if (keep <= from) return;
    // What is kept moves first: a crash handler that runs meanwhile reads nothing given back.
    begin_.store(keep, std::memory_order_release);
    for (std::uint64_t c = from / kChunk; c < keep / kChunk; ++c) delete[] slots_[c % kSlots].exchange(nullptr);
}

}  // namespace mb
