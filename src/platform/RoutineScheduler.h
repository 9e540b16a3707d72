#pragma once
// Keeps the waiting routines of the world and resumes them when their wait is over.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace mb {

class Component;
class GameObject;
class Log;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Log& log) : log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts the routine for `owner`, running it at once up to its first wait.
    RoutineHandle start(Component& owner, Routine routine, double now);
    void stop(RoutineHandle h);
    void stopOwnedBy(const Component& owner);
    void stopOwnedByObject(const GameObject& object);
    void clear();
    // Resumes every routine whose wake time is at or before `now` (and that was waiting before
    // this step began), in order of wake time, then of when it went to sleep.
    void resumeDue(double now);
    bool running(RoutineHandle h) const { return routines_.count(h.id) != 0; }
    std::size_t size() const { return routines_.size(); }

    // Called by the wait awaitable.
    void sleep(Routine::Handle h, float seconds);

private:
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        const GameObject* object = nullptr;
        double wakeAt = 0.0;
        std::uint64_t sleepSequence = 0;
        bool active = false;   // being resumed right now
        bool stopped = false;  // stop asked while active
    };
    void resumeOne(std::uint64_t id);
    void finishIfDone(std::uint64_t id);
    void destroy(std::uint64_t id);

    Log& log_;
    std::map<std::uint64_t, Entry> routines_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSleep_ = 1;
    double now_ = 0.0;
};

}  // namespace mb
