/*
 * Runs the variant shop on top of stored preferences: a price key per variant, the cash, and the
 * variant chosen for play. Browsing, opening the shop and buying all end in gunselected, which
 * decides ownership from the stored price and updates the label, buttons, model and stat bars
 * together. start copies the scene's prices into the preferences once and then reads them back, so
 * purchases survive later runs.
 */
#include "menus/gunselection.h"

#include "level/ListEntry.h"
#include "level/StoredKeys.h"
#include "menus/PurchaseConfirmation.h"
#include "platform/World.h"

namespace mb {

namespace {

void hide(const Ref<GameObject>& panel) {
    if (GameObject* o = panel.get()) o->setActive(false);
}

}  // namespace

void gunselection::onEnable() {
    world().time().setTimeScale(1.0f);
    // Every opening goes back to variant 0, with the click sound; if that variant is owned, it
    // also becomes the stored choice for play.
    gunselected(0);
}

// What the shop said about a purchase goes with it.
void gunselection::onDisable() {
    hide(nocash);
    if (PurchaseConfirmation* c = confirmation.get()) c->gameObject().setActive(false);
}

void gunselection::start() {
    Log& log = world().log();
    Preferences& prefs = world().prefs();
    i = 0;
    GameObject* shown = requireObject(log, "gunselection.Guns", Guns, 0);
    selectedgun = shown;
    if (Text* price = guncost.get()) {
        const std::int32_t* first = entryAt(cost, 0);
        // The price keys may not be filled yet at this point, so this label comes from the scene's
        // list.
        price->setText(first && *first != 0 ? "$" + std::to_string(*first) : "");
    }
    keys::Gun.write(prefs, 0);
    if (shown) shown->setActive(true);
    showStats(0);

    // A negative flag counts as not yet copied. The flag turns 1 after the whole list is written;
    // copying again on a later run would put the full price back on variants already bought.
    if (keys::firsttime.read(prefs) < 0) keys::firsttime.write(prefs, 0);
    if (keys::firsttime.read(prefs) == 0) {
        for (std::size_t k = 0; k < cost.size(); ++k) {
            keys::costgun(static_cast<int>(k)).write(prefs, cost[k]);
            log.info("price of variant " + std::to_string(k) + " stored: " + std::to_string(cost[k]));
        }
        keys::firsttime.write(prefs, 1);
    }
    // From here cost holds the stored prices, with 0 for a variant bought in an earlier run. A
    // purchase made later leaves its entry here unchanged; gunselected therefore tests the stored
    // key and reads cost just for unowned variants.
    for (std::size_t k = 0; k < cost.size(); ++k) cost[k] = storedPrice(static_cast<std::int32_t>(k));
    if (GameObject* buy = buybutton.get()) buy->setActive(false);
}

// A stored price below 0 was never written by the shop; it is put back to 0 so that no purchase
// can pay the player for a variant.
std::int32_t gunselection::storedPrice(std::int32_t index) {
    Preferences& prefs = world().prefs();
    const keys::IntKey key = keys::costgun(index);
    const std::int32_t price = key.read(prefs);
    if (price >= 0) return price;
    world().log().warning("stored \"" + key.name + "\" was " + std::to_string(price) + "; set to 0");
    key.write(prefs, 0);
    return 0;
}

void gunselection::gunselected(std::int32_t index) {
    if (AudioSource* source = gameObject().getComponent<AudioSource>()) source->playOneShot(buttonSound);
    Log& log = world().log();
    if (!requireObject(log, "gunselection.Guns", Guns, index)) return;  // nothing to show: nothing stored
    hide(nocash);  // it was about the variant shown before
    const bool owned = storedPrice(index) == 0;
    if (GameObject* mark = ownedmark.get()) mark->setActive(owned);
    if (!owned) {
        const std::int32_t* price = requireEntry(log, "gunselection.cost", cost, index);
        if (!price) return;
        if (Text* label = guncost.get()) label->setText(std::to_string(*price));
        if (GameObject* buy = buybutton.get()) buy->setActive(true);
    } else {
        // Written in the owned branch alone: looking at an unowned variant leaves the earlier
        // choice for play in place.
        keys::Gun.write(world().prefs(), index);
        if (Text* label = guncost.get()) label->setText("");
        if (GameObject* buy = buybutton.get()) buy->setActive(false);
    }
    i = index;
    GameObject* shown = requireObject(log, "gunselection.Guns", Guns, index);
    selectedgun = shown;
    if (!shown) return;
    // Turning all models off first leaves one showing, whichever was active before.
    for (const Ref<GameObject>& g : Guns)
        if (GameObject* o = g.get()) o->setActive(false);
    shown->setActive(true);
    showStats(index);
}

void gunselection::showStats(std::int32_t index) {
    Log& log = world().log();
    const std::string* name = requireEntry(log, "gunselection.gunnames", gunnames, index);
    if (Text* label = guntext.get(); label && name) label->setText(*name);
    // These two arrays and specs share one order, while the values inside are indexed by variant:
    // for variant 2, specs[1] gets Range[2]. A missing entry skips its own bar and leaves the
    // others working.
    const std::vector<std::int32_t>* stats[] = {&Damage, &Range, &Stability};
    const char* what[] = {"gunselection.Damage", "gunselection.Range", "gunselection.Stability"};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::int32_t* value = requireEntry(log, what[k], *stats[k], index);
        const Ref<Slider>* bar = requireEntry(log, "gunselection.specs", specs, static_cast<std::int64_t>(k));
        if (value && bar)
            if (Slider* s = bar->get()) s->setValue(static_cast<float>(*value));
    }
}

void gunselection::left() {
    i = i - 1;
    // With three variants, left from 0 gives -1 and wraps to 2; right from 2 gives 3 and wraps to
    // 0.
    if (i < 0) i = static_cast<std::int32_t>(Guns.size()) - 1;
    gunselected(i);
}

void gunselection::right() {
    i = i + 1;
    if (i >= static_cast<std::int32_t>(Guns.size())) i = 0;
    gunselected(i);
}

void gunselection::buygun() {
    if (AudioSource* source = gameObject().getComponent<AudioSource>()) source->playOneShot(buttonSound);
    Preferences& prefs = world().prefs();
    const std::int32_t cash = keys::Cash.read(prefs);
    const std::int32_t price = storedPrice(i);
    // Cash equal to the price is enough and leaves 0. As storedPrice returns no negative value,
    // the subtraction below can neither raise the cash nor take it under 0.
    if (cash < price) {
        world().log().info("Don't have enough money!!!");
        if (GameObject* panel = nocash.get()) panel->setActive(true);
        return;
    }
    keys::Cash.write(prefs, cash - price);
    keys::costgun(i).write(prefs, 0);
    // Must follow the write of the 0 price: gunselected then finds the variant owned, stores it
    // for play, hides the buy button and shows the owned mark.
    gunselected(i);
    if (PurchaseConfirmation* c = confirmation.get()) {
        const std::string* name = entryAt(gunnames, i);
        c->confirm(name ? *name : std::string(), cash, cash - price);
    }
}

// Buttons and scene data reach these members by the strings given here. The index i is not among
// them, so it is set by code alone.
void gunselection::reflect(TypeBuilder<gunselection>& t) {
    t.field("Guns", &gunselection::Guns)
        .field("specs", &gunselection::specs)
        .field("Damage", &gunselection::Damage)
        .field("Range", &gunselection::Range)
        .field("Stability", &gunselection::Stability)
        .field("cost", &gunselection::cost)
        .field("gunnames", &gunselection::gunnames)
        .field("guntext", &gunselection::guntext)
        .field("guncost", &gunselection::guncost)
        .field("selectedgun", &gunselection::selectedgun)
        .field("buybutton", &gunselection::buybutton)
        .field("nocash", &gunselection::nocash)
        .field("buttonSound", &gunselection::buttonSound)
        .field("confirmation", &gunselection::confirmation)
        .field("ownedmark", &gunselection::ownedmark)
        .op("left", &gunselection::left)
        .op("right", &gunselection::right)
        .op("gunselected", &gunselection::gunselected)
        .op("buygun", &gunselection::buygun);
}

}  // namespace mb
