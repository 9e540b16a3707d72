#pragma once
// The views the player cycles through (the chase camera, cockpit cameras handed over by the
// player's manager): one is shown at a time; NextCamera moves on, wrapping. The player's
// nextCamera action (V, the right stick's press, the View touch button) calls it while the player
// flies an aircraft.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class FlightView : public Component {
public:
    std::vector<Ref<GameObject>> Cameras;
    std::int32_t Index = 0;

    // Appends one camera object to the views (it is hidden until it is its turn).
    void AddCamera(GameObject* camera);
    void NextCamera();
    GameObject* current() const;

    void start() override;
    void update() override;
    static void reflect(TypeBuilder<FlightView>& t);

private:
    void show();
};

}  // namespace mb
