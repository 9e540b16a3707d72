// Scenes: the build list, and loads at the end of the frame or at once.
#include "platform/World.h"

#include <cctype>

namespace mb {

namespace {

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The cast matters: tolower is undefined for negative char values.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// ---- scenes -------------------------------------------------------------------------------

int World::sceneIndex(const std::string& name) const {
    // An exact match anywhere wins over a looser one. With "Level" at 0 and "level" at 1, "level"
    // gives 1 and "LEVEL" gives 0.
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (equalsIgnoreCase(buildList_[i], name)) return static_cast<int>(i);
    return -1;
}

// Only notes the request, which frame() carries out at its end; true means accepted, not loaded. A
// later request in the same frame replaces it, and a failed one leaves it standing.
bool World::loadScene(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("load scene \"" + name + "\": no scene of that name in the build list");
        return false;
    }
    pendingScene_ = index;
    return true;
}

bool World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log_.error("load scene " + std::to_string(buildIndex) + ": no scene at that build index");
        return false;
    }
    pendingScene_ = buildIndex;
    return true;
}

bool World::loadSceneNow(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("load scene \"" + name + "\": no scene of that name in the build list");
        return false;
    }
    // The build list's spelling, so the source does not see the caller's upper and lower case.
    const std::string& actual = buildList_[static_cast<std::size_t>(index)];
    if (!sceneSource_) {
        log_.error("load scene \"" + actual + "\": no scene source");
        return false;
    }
    std::string error;
    // Everything that can be refused comes before unloadAll, so a failed load leaves the current
    // scene as it was.
    if (!sceneSource_->prepare(actual, error)) {
        log_.error("load scene \"" + actual + "\": " + error);
        return false;
    }
    unloadAll();
    activeScene_ = index;
    ++sceneLoads_;
    {
        // Closing the scope wakes and enables the new objects; their start() calls follow below,
        // once all of them are awake.
        BuildScope scope(*this);
        sceneSource_->build(*this, actual);
    }
    runPendingStarts();
    return true;
}

std::string World::activeSceneName() const {
    // Negative means no scene is active, and the name is then empty.
    if (activeScene_ < 0) return {};
    return buildList_[static_cast<std::size_t>(activeScene_)];
}

}  // namespace mb
