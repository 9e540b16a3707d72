#pragma once
// The player variant shop: shows one variant at a time (its model, name, price and three stat
// bars), browses left and right with wrap-around, buys a variant with cash and selects the shown
// variant for play whenever it is owned. A variant is owned when its stored remaining price
// ("costgun" and its index) is 0; the scene data's prices are copied there once, on the first run.
//
// The not-enough-cash panel shows only for the purchase that failed: showing another variant, or
// leaving the shop, hides it. A purchase that goes through shows the confirmation (the cash
// counting down) and the owned mark.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Slider.h"
#include "platform/Text.h"

namespace mb {

class AudioClip;
class PurchaseConfirmation;

class gunselection : public Component {
public:
    std::vector<Ref<GameObject>> Guns;  // per variant: its display object
    std::vector<Ref<Slider>> specs;     // the stat bars: damage, range, stability
    std::vector<std::int32_t> Damage;
    std::vector<std::int32_t> Range;
    std::vector<std::int32_t> Stability;
    std::vector<std::int32_t> cost;     // the scene data's prices; after start-up the stored ones
    std::vector<std::string> gunnames;
    Ref<Text> guntext;                  // the shown variant's name
    Ref<Text> guncost;                  // its price, empty when owned
    Ref<GameObject> selectedgun;        // the display object shown
    Ref<GameObject> buybutton;
    Ref<GameObject> nocash;             // the not-enough-cash panel
    std::shared_ptr<AudioClip> buttonSound;
    Ref<PurchaseConfirmation> confirmation;  // optional: shown after a purchase
    Ref<GameObject> ownedmark;          // optional: shown while the variant shown is owned

    void onEnable() override;
    void onDisable() override;
    void start() override;

    void left();
    void right();
    void gunselected(std::int32_t index);
    void buygun();

    static void reflect(TypeBuilder<gunselection>& t);

private:
    void showStats(std::int32_t index);
    std::int32_t storedPrice(std::int32_t index);

    std::int32_t i = 0;  // the variant shown
};

}  // namespace mb
