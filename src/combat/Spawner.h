#pragma once
// Keeps a population of copies of one template around its own position: every frame counts one;
// while fewer active objects carry the template's tag than the limit, and once enough frames
// have passed, a copy is dropped 20 above a random point of the square around the spawner and
// given a random size. The spawner's own mesh is not drawn.

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class Spawner : public Component {
public:
    static constexpr std::int32_t kDefaultFrames = 10;
    static constexpr float kDropHeight = 20.0f;

    Ref<GameObject> Objectman;       // the template; its tag names the population
    float timeSpawn = 0.0f;          // frames since the last copy
    std::int32_t timeSpawnMax = 0;   // frames between copies; 0 or below: 10
    float enemyCount = 0.0f;         // population limit
    std::int32_t radiun = 0;         // half-width of the square

    void start() override;
    void update() override;
    static void reflect(TypeBuilder<Spawner>& t);

private:
    bool warned_ = false;
};

}  // namespace mb
