#pragma once
// The vehicles a parking zone offers, one per player variant, in the order of the stored "Gun"
// values. No behaviour of its own: level1 and level2 read it in their set-up.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"

namespace mb {

class Preferences;

class truckselected : public Component {
public:
    std::vector<Ref<GameObject>> trucks;

    // The entry for the stored "Gun"; nullptr when the list has no such entry.
    const Ref<GameObject>* selected(const Preferences& prefs) const;

    static void reflect(TypeBuilder<truckselected>& t);
};

}  // namespace mb
