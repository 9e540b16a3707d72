/*
 * Chooses the hint line for what the player controls now and writes it into a Text. Each update
 * asks state for the mode, picks the keyboard or pad wording, and fills in the control labels
 * again only when something they depend on has changed.
 */
#include "play/ControlHints.h"

#include "kit/PlayerController.h"
#include "play/Cockpit.h"
#include "platform/Input.h"
#include "platform/Reflection.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "play/FormKeys.h"
#include "play/VehicleUser.h"

namespace mb {

std::string ControlHints::state() const {
    // The order matters: flying and driving are tested before the robot's own form, which would
    // otherwise decide the line while the player sits in a vehicle.
    if (Cockpit::occupied(world()) || PlayerController::flying(world())) return "flying";
    if (const VehicleUser* u = vehicleUser.get(); u && u->driving()) return "driving";
    switch (FormKeys::shownForm()) {
        case 1: return "beast";
        case 2: return "car";
        default: return "walking";
    }
}

void ControlHints::update() {
    Text* t = text.get();
    if (!t) return;
    const Input& input = world().service<Input>();
    std::string s = state();
    bool pad = input.padInUse();
    static const std::string none;
    // Touch controls win over every mode and give the empty line.
    const std::string* line = input.touchControlsShown() ? &none
                              : s == "flying"           ? (pad ? &padFlying : &flying)
                              : s == "driving"          ? (pad ? &padDriving : &driving)
                              : s == "beast"            ? (pad ? &padBeast : &beast)
                              : s == "car"              ? (pad ? &padCar : &car)
                                                        : (pad ? &padWalking : &walking);
    // A new key binding leaves the written line as it was, so the map version has to be compared
    // too, or old labels would stay on show.
    if (*line != written_ || input.mapVersion() != mapVersion_ || pad != pad_) {
        written_ = *line;
        mapVersion_ = input.mapVersion();
        pad_ = pad;
        filled_ = withControlLabels(*line, input);
    }
    // Compared with the text itself, so a line changed from elsewhere is put back.
    if (t->text() != filled_) t->setText(filled_);
}

void ControlHints::reflect(TypeBuilder<ControlHints>& t) {
    t.field("text", &ControlHints::text)
        .field("vehicleUser", &ControlHints::vehicleUser)
        .field("walking", &ControlHints::walking)
        .field("beast", &ControlHints::beast)
        .field("car", &ControlHints::car)
        .field("driving", &ControlHints::driving)
        .field("padWalking", &ControlHints::padWalking)
        .field("padBeast", &ControlHints::padBeast)
        .field("padCar", &ControlHints::padCar)
        .field("padDriving", &ControlHints::padDriving)
        .field("flying", &ControlHints::flying)
        .field("padFlying", &ControlHints::padFlying);
}

}  // namespace mb
