#pragma once
// Delayed calls by name: run a component's operation after some seconds of scaled time.
//
// Calls that fall due together run in the order they were scheduled. A call scheduled while the
// queue is being processed runs at the next processing at the earliest, never inside its caller.
// A call whose component is gone is dropped.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handle.h"

namespace mb {

class Component;
struct Operation;
class Log;

class DelayedCalls {
public:
    void schedule(Component& target, const Operation& op, double dueTime);
    void cancel(const Component& target, const std::string& name);
    void cancelAll(const Component& target);
    bool pending(const Component& target, const std::string& name) const;
    // Runs every call due at `now` (scaled time) that was scheduled before this processing began.
    void runDue(double now);
    void clear();
    std::size_t size() const { return heap_.size(); }

private:
    struct Entry {
        double due;
        std::uint64_t sequence;
        Ref<Component> target;
        const Operation* op;
        bool cancelled;
    };
    static bool later(const Entry& a, const Entry& b);
    std::vector<Entry> heap_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace mb
