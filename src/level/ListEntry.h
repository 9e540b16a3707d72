#pragma once
// Entries of the lists the scene data gives the level components (per level, per form, per
// variant). A missing entry is a fault of the scene data: it is logged with the component and the
// field, and the caller stops the step that needed it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace mb {

// The entry, or nullptr when the list is too short.
template <class T>
const T* entryAt(const std::vector<T>& list, std::int64_t index) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// As entryAt, but a missing entry is logged as an error naming `what` ("levelmanager.targets").
template <class T>
const T* requireEntry(Log& log, const std::string& what, const std::vector<T>& list, std::int64_t index) {
    const T* e = entryAt(list, index);
    if (!e)
        log.error(what + ": no entry " + std::to_string(index) + " (the list has " +
                  std::to_string(list.size()) + ")");
    return e;
}

// The object of a list of links; a short list or an entry that is not present is logged.
GameObject* requireObject(Log& log, const std::string& what, const std::vector<Ref<GameObject>>& list,
                          std::int64_t index);

}  // namespace mb
