#pragma once
// Every component type of the game, registered once with the reflection registry: the engine's
// own kinds and each subsystem's components. Each subsystem adds its one register call to
// registerAllTypes() in RegisterTypes.cpp.

namespace mb {

void registerAllTypes();

}  // namespace mb
