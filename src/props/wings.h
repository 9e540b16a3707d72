#pragma once
// Wings that beat only while their object is shown: activating the object enables the animator of
// every `wing` entry, deactivating it disables them all.

#include <vector>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class wings : public Component {
public:
    std::vector<Ref<GameObject>> wing;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<wings>& t);

private:
    void setAnimators(bool on);
};

}  // namespace mb
