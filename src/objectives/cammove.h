#pragma once
// Glides a camera sideways along a row of vehicles: each movingCam() tweens the camera's local x
// to the next vehicle's local x in 0.5 s at constant speed, cycling through the row. The first
// glide runs before the first frame.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"

namespace mb {

class cammove : public Component {
public:
    static constexpr float kGlideTime = 0.5f;

    Ref<GameObject> mCam;
    std::vector<Ref<GameObject>> trucks;

    void start() override;
    void movingCam();

    std::int32_t nextIndex() const { return index; }

    static void reflect(TypeBuilder<cammove>& t);

private:
    std::int32_t index = 0;  // the entry of trucks the next glide goes to
};

}  // namespace mb
