/*
 * Maps the stored number to a list entry, refusing numbers outside the list.
 */
#include "objectives/truckselected.h"

#include "level/StoredKeys.h"

namespace mb {

const Ref<GameObject>* truckselected::selected(const Preferences& prefs) const {
    const std::int32_t gun = keys::Gun.read(prefs);
    // With three trucks, 0 to 2 pass while -1 and 3 give nullptr.
    if (gun < 0 || static_cast<std::size_t>(gun) >= trucks.size()) return nullptr;
    return &trucks[static_cast<std::size_t>(gun)];
}

void truckselected::reflect(TypeBuilder<truckselected>& t) { t.field("trucks", &truckselected::trucks); }

}  // namespace mb
