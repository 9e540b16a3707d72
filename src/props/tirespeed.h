#pragma once
// A set of wheels that spin with FanRotate; speedchanger() (bound by the scene data) reverses
// every one of them. Entries without a spinner are skipped (said once in the log when it starts).

#include <vector>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class tirespeed : public Component {
public:
    std::vector<Ref<GameObject>> wheels;

    void start() override;
    void speedchanger();

    static void reflect(TypeBuilder<tirespeed>& t);
};

}  // namespace mb
