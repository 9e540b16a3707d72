/*
 * Turns a key press into one level manager call, picked by the form that is active at that moment.
 */
#include "play/FormKeys.h"

#include "level/levelmanager.h"
#include "platform/Input.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

namespace {

constexpr int kForms = 3;

// An index outside the list, an empty entry or an object under an inactive parent all count as not
// shown.
bool shown(const std::vector<Ref<GameObject>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return false;
    GameObject* o = list[static_cast<std::size_t>(i)].get();
    return o && o->activeInHierarchy();
}

}  // namespace

int FormKeys::shownForm() {
    levelmanager* lm = levelmanager::instance.get();
    if (!lm) return -1;
    // If several forms were active at once, the lowest index would win.
    for (int form = 0; form < kForms; ++form)
        if (shown(lm->players, form)) return form;
    return -1;
}

void FormKeys::update() {
    Input& input = world().service<Input>();
    bool beastKey = input.pressed(Action::ChangeForm), carKey = input.pressed(Action::CarForm);
    if (!beastKey && !carKey) return;
    if (world().time().timeScale() <= 0.0f) return;
    levelmanager* lm = levelmanager::instance.get();
    int form = shownForm();
    if (!lm || form < 0 || !shown(lm->controls, form)) return;
    // From the beast or the car either key leads back, so the key matters only for form 0; there
    // the beast key wins when both are pressed in the same frame.
    if (form == 1) lm->TigertoRobot();
    else if (form == 2) lm->CartoRobot();
    else if (beastKey) lm->RobotoTiger();
    else lm->RobotoCar();
}

void FormKeys::reflect(TypeBuilder<FormKeys>&) {}

}  // namespace mb
