#pragma once
// Registers the menu scene's components (MainMenu, levelselection, gunselection, settingscript,
// feedback, popup, panelsound, Tweening) and the panel switch of its buttons with the reflection registry under their own names.

namespace mb {

class TypeRegistry;
void registerMenuTypes(TypeRegistry& registry);

}  // namespace mb
