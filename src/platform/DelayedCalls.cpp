/*
 * Holds delayed calls in a binary heap and runs those that are due. Cancelling only marks an
 * entry, since removing it from the middle would break the heap; runDue discards it when its time
 * comes.
 */
#include "platform/DelayedCalls.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

// Heap order: the earliest due first, then the earliest scheduled.
bool DelayedCalls::later(const Entry& a, const Entry& b) {
    // The standard heap keeps its greatest element in front, so the comparison is reversed: due
    // 2.0 comes out before 5.0.
    if (a.due != b.due) return a.due > b.due;
    return a.sequence > b.sequence;
}

void DelayedCalls::schedule(Component& target, const Operation& op, double dueTime) {
    heap_.push_back(Entry{dueTime, nextSequence_++, Ref<Component>(&target), &op, false});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

void DelayedCalls::cancel(const Component& target, const std::string& name) {
    for (Entry& e : heap_)
        if (e.target.get() == &target && e.op->name == name) e.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& target) {
    for (Entry& e : heap_)
        if (e.target.get() == &target) e.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, const std::string& name) const {
    for (const Entry& e : heap_)
        if (!e.cancelled && e.target.get() == &target && e.op->name == name) return true;
    return false;
}

void DelayedCalls::runDue(double now) {
    // With nextSequence_ at 8, a call scheduled during this run gets 8 or more and waits.
    // Otherwise an operation rescheduling itself with no delay would keep the loop going forever.
    const std::uint64_t limit = nextSequence_;
    std::vector<Entry> later_;
    while (!heap_.empty() && heap_.front().due <= now + 1e-9) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        // Copied out and popped before the call, because the operation may schedule more and
        // reallocate heap_.
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.sequence >= limit) {  // scheduled during this processing: next time
            later_.push_back(e);
            continue;
        }
        if (e.cancelled) continue;
        if (Component* c = e.target.get()) e.op->call(*c, OpArg{});
    }
    for (const Entry& e : later_) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
}

void DelayedCalls::clear() { heap_.clear(); }

}  // namespace mb
