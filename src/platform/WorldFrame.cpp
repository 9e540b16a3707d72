// One frame of the world: the physics steps, the per-frame passes over their lists, delayed calls,
// routines, the systems of each phase, destructions and a pending scene load.
#include "platform/World.h"

#include <algorithm>
#include <bit>

namespace mb {

// ---- frame --------------------------------------------------------------------------------

// Execution order first, then creation.
bool World::runsBefore(const Component* a, const Component* b) {
    int orderA = a->typeInfo().executionOrder, orderB = b->typeInfo().executionOrder;
    if (orderA != orderB) return orderA < orderB;
    return a->sequence_ < b->sequence_;
}


void World::ensureOrder() {
    if (!orderDirty_ || passDepth_ > 0) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    std::sort(components_.begin(), components_.end(), runsBefore);
    ++changes_;
    orderDirty_ = false;
    passListsDirty_ = true;  // the indices moved
}

void World::passMembershipChanged(const Component& c) {
    ++changes_;
    if (c.passes_) passListsDirty_ = true;
}

void World::ensurePassLists() {
    if (!passListsDirty_ || passDepth_ > 0) return;
    for (auto& list : passLists_) list.clear();  // keeps the capacity: no allocation when steady
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->passes_ || !c->live_ || !c->started_ || c->destroyed_) continue;
        for (int p = 0; p < kPassCount; ++p)
            if (c->passes_ & (1u << p)) passLists_[p].push_back({c, i});
    }
    passListsDirty_ = false;
    ++changes_;
}

// Calls `call` on every live, started component that overrides the pass, in execution order.
// While nothing changes, that is the pass's list. Once a call changes anything (a component added,
// enabled, disabled, started or destroyed), the rest of the pass walks every component from there
// and looks at each as it comes, so that what a call changes counts at once, as it always has.
template <class F>
void World::runPass(Pass pass, F&& call) {
    ensureOrder();
    ensurePassLists();
    ++passDepth_;
    std::size_t from = 0;
    if (!passListsDirty_) {
        const std::vector<PassEntry>& list = passLists_[std::countr_zero(static_cast<unsigned>(pass))];
        from = components_.size();
        for (std::size_t k = 0; k < list.size(); ++k) {
            call(*list[k].component);
            if (passListsDirty_) {
                from = list[k].index + 1;
                break;
            }
        }
    }
    for (std::size_t i = from; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && (c->passes_ & pass) && c->live_ && c->started_ && !c->destroyed_) call(*c);
    }
    --passDepth_;
#ifdef MB_WORLD_CHECKS
    if (passDepth_ == 0) checkBookkeeping(kPassNames[std::countr_zero(static_cast<unsigned>(pass))]);
#endif
}

void World::fixedStep() {
    time_.inFixedStep_ = true;
    runPendingStarts();
    runPass(kFixedUpdatePass, [](Component& c) { c.fixedUpdate(); });
    physics_.step(Time::kFixedStep);
    ++time_.fixedStepCount_;
    time_.inFixedStep_ = false;
}

void World::frame(float unscaledStep) {
    float step = std::clamp(unscaledStep, 0.0f, Time::kMaxFrameStep);
    float scaled = time_.held_ ? 0.0f : step * time_.timeScale_;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = step;
    time_.unscaledTime_ += step;
    time_.deltaTime_ = scaled;
    time_.time_ += scaled;

    runSystems(SystemPhase::Input);
    runPendingStarts();

    time_.accumulator_ += scaled;
    int stepsThisFrame = 0;
    while (time_.accumulator_ + 1e-9 >= Time::kFixedStep) {
        if (stepsThisFrame == Time::kMaxStepsPerFrame) {
            if (!time_.droppedSteps_)
                log_.warning("a frame needed more than " + std::to_string(Time::kMaxStepsPerFrame) +
                             " physics steps; the game time beyond them is dropped (logged once)");
            time_.droppedSteps_ = true;
            time_.accumulator_ = 0.0;
            break;
        }
        time_.accumulator_ -= Time::kFixedStep;
        fixedStep();
        ++stepsThisFrame;
    }

    runPendingStarts();
    runPass(kUpdatePass, [](Component& c) { c.update(); });
    delayedCalls_.runDue(time_.time_);
    routines_.resumeDue(time_.time_);
    runPass(kLateUpdatePass, [](Component& c) { c.lateUpdate(); });
    runSystems(SystemPhase::Tween);
    runSystems(SystemPhase::Render);
    gui_->beginPass();
    runPass(kGuiPass, [](Component& c) { c.onGUI(); });
    gui_->endPass();
    runSystems(SystemPhase::Present);
    runDestroyQueue();
    ensureOrder();
#ifdef MB_WORLD_CHECKS
    checkBookkeeping("the frame's destructions");
#endif

    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(buildList_[static_cast<std::size_t>(index)]);
    }
}

}  // namespace mb
