/*
 * Hands the registry thirteen component types, each paired with a string spelled exactly like its
 * class, lower-case names included.
 */
#include "menus/MenuTypes.h"

#include "menus/ControlsPanel.h"
#include "menus/MainMenu.h"
#include "menus/PanelSwitch.h"
#include "menus/PurchaseConfirmation.h"
#include "menus/ScrollHint.h"
#include "menus/Toast.h"
#include "menus/Tweening.h"
#include "menus/feedback.h"
#include "menus/gunselection.h"
#include "menus/levelselection.h"
#include "menus/panelsound.h"
#include "menus/popup.h"
#include "menus/settingscript.h"
#include "platform/Reflection.h"

namespace mb {

// The string is independent of the template argument: renaming a class leaves its registered name
// as it was. A new component needs its header above as well as a line here.
void registerMenuTypes(TypeRegistry& r) {
    r.add<MainMenu>("MainMenu");
    r.add<levelselection>("levelselection");
    r.add<gunselection>("gunselection");
    r.add<settingscript>("settingscript");
    r.add<feedback>("feedback");
    r.add<popup>("popup");
    r.add<panelsound>("panelsound");
    r.add<Tweening>("Tweening");
    r.add<PanelSwitch>("PanelSwitch");
    r.add<PurchaseConfirmation>("PurchaseConfirmation");
    r.add<ScrollHint>("ScrollHint");
    r.add<Toast>("Toast");
    r.add<ControlsPanel>("ControlsPanel");
}

}  // namespace mb
