/*
 * Resolves an object link in two steps, so that a short list and a link without an object are
 * logged as different errors.
 */
#include "level/ListEntry.h"

namespace mb {

GameObject* requireObject(Log& log, const std::string& what, const std::vector<Ref<GameObject>>& list,
                          std::int64_t index) {
    const Ref<GameObject>* e = requireEntry(log, what, list, index);
    if (!e) return nullptr;
    GameObject* o = e->get();
    if (!o) log.error(what + ": entry " + std::to_string(index) + " is not set or is gone");
    return o;
}

}  // namespace mb
