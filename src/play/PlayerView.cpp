/*
 * Gathers cameras as references in one pass and picks among them in another, so a caller can keep
 * the list and choose again as cameras switch on and off.
 */
#include "play/PlayerView.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/World.h"

namespace mb {

std::vector<Ref<Camera>> sceneCameras(World& world) {
    std::vector<Ref<Camera>> out;
    for (GameObject* root : world.roots())
        for (Camera* c : root->getComponentsInChildren<Camera>(true)) out.push_back(c);
    return out;
}

Camera* playerView(const std::vector<Ref<Camera>>& cameras) {
    Camera* best = nullptr;
    float bestArea = 0.0f;
    for (const Ref<Camera>& ref : cameras) {
        Camera* c = ref.get();
        if (!c || !c->enabled() || !c->gameObject().activeInHierarchy() || c->orthographic) continue;
        float area = c->viewportWidth * c->viewportHeight;
        // Areas within 1e-6 count as equal, so rounding does not outweigh depth; `>=` lets the
        // later camera win a full tie.
        if (!best || area > bestArea + 1e-6f || (std::fabs(area - bestArea) <= 1e-6f && c->depth >= best->depth)) {
            best = c;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace mb
