/*
 * Owns the coroutine frames of started routines in a map by id and drives them. Both start and
 * resumeDue go through resumeOne, which runs a routine up to its next wait; that wait calls back
 * into sleep to record the wake time. After each run finishIfDone destroys a routine that has
 * ended, failed or been stopped.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <limits>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace mb {

void WaitSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->sleep(h, seconds); }

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, double now) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint64_t id = nextId_++;
    // The first wait reads the scheduler and id from the promise, so both must be set before the
    // routine runs.
    h.promise().scheduler = this;
    h.promise().id = id;
    Entry e;
    e.handle = h;
    e.owner = Ref<Component>(&owner);
    e.object = &owner.gameObject();
    // Entered before the first resume, because sleep finds the entry by id and otherwise records
    // nothing.
    routines_.emplace(id, e);
    now_ = now;
    resumeOne(id);
    return RoutineHandle{id};
}

void RoutineScheduler::sleep(Routine::Handle h, float seconds) {
    auto it = routines_.find(h.promise().id);
    if (it == routines_.end()) return;
    // Counted from the current step's time, not from the previous wake time, so lateness adds up
    // over repeated waits.
    it->second.wakeAt = now_ + (seconds > 0.0f ? seconds : 0.0);
    it->second.sleepSequence = nextSleep_++;
}

void RoutineScheduler::resumeOne(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Entry& e = it->second;
    e.active = true;
    // Stays at infinity unless the routine reaches a wait, which sets a new wake time through
    // sleep.
    e.wakeAt = std::numeric_limits<double>::infinity();
    e.handle.resume();
    finishIfDone(id);
}

void RoutineScheduler::finishIfDone(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Entry& e = it->second;
    e.active = false;
    if (e.handle.promise().error) {
        try {
            std::rethrow_exception(e.handle.promise().error);
        } catch (const std::exception& ex) {
            log_.error(std::string("a routine stopped on an error: ") + ex.what());
        } catch (...) {
            log_.error("a routine stopped on an error");
        }
        destroy(id);
        return;
    }
    if (e.stopped || e.handle.done()) destroy(id);
}

void RoutineScheduler::destroy(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Routine::Handle h = it->second.handle;
    // Erased first, so that destructors run by destroying the frame no longer find this entry.
    routines_.erase(it);
    h.destroy();
}

void RoutineScheduler::stop(RoutineHandle h) {
    auto it = routines_.find(h.id);
    if (it == routines_.end()) return;
    // A coroutine must not be destroyed while it runs, so it is only marked here and finishIfDone
    // destroys it once it suspends.
    if (it->second.active) {
        it->second.stopped = true;
    } else {
        destroy(h.id);
    }
}

void RoutineScheduler::stopOwnedBy(const Component& owner) {
    // The ids are gathered first because stop can erase entries from the map being walked.
    std::vector<std::uint64_t> ids;
    for (auto& [id, e] : routines_)
        if (e.owner.get() == &owner || !e.owner.present()) ids.push_back(id);
    for (std::uint64_t id : ids) stop(RoutineHandle{id});
}

void RoutineScheduler::stopOwnedByObject(const GameObject& object) {
    std::vector<std::uint64_t> ids;
    for (auto& [id, e] : routines_)
        if (e.object == &object) ids.push_back(id);
    for (std::uint64_t id : ids) stop(RoutineHandle{id});
}

void RoutineScheduler::clear() {
    std::vector<std::uint64_t> ids;
    for (auto& [id, e] : routines_) ids.push_back(id);
    for (std::uint64_t id : ids) stop(RoutineHandle{id});
}

void RoutineScheduler::resumeDue(double now) {
    now_ = now;
    const std::uint64_t limit = nextSleep_;
    struct Due {
        double at;
        std::uint64_t seq;
        std::uint64_t id;
    };
    // Taken before anything resumes, so a routine that waits 0 seconds runs once per step instead
    // of looping.
    std::vector<Due> due;
    for (auto& [id, e] : routines_)
        if (!e.active && !e.stopped && e.sleepSequence < limit && e.wakeAt <= now + 1e-9)
            due.push_back(Due{e.wakeAt, e.sleepSequence, id});
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    for (const Due& d : due) {
        // Routines resumed earlier in this loop may have stopped this one, so it is looked up and
        // checked again.
        auto it = routines_.find(d.id);
        if (it == routines_.end() || it->second.stopped || it->second.sleepSequence != d.seq) continue;
        if (!it->second.owner.present()) {
            destroy(d.id);
            continue;
        }
        resumeOne(d.id);
    }
}

}  // namespace mb
