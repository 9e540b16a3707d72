// The variant shop: the first-run copy of the prices, buying, browsing and selecting.
#include "MenuFixture.h"

namespace mb::test {
namespace {

class ShopTest : public MenuTest {
protected:
    // Every call loads the scene anew but keeps the preferences, so a second call in one test acts
    // as a later run of the game. Pending starts are run directly, without a frame, so the checks
    // see the shop as it has just opened.
    void openShop() {
        keys::PP.write(prefs(), 1);
        load();
        frames(1);
        s().menu->Play();
        world.runPendingStarts();
    }
    // Looks at the variant's own state, since its parent, the turntable, may be off.
    bool shown(int variant) { return s().guns[static_cast<std::size_t>(variant)]->activeSelf(); }
};

TEST_F(ShopTest, FirstRunCopiesThePricesOnceAndShowsTheDollarOnlyThen) {
    openShop();
    EXPECT_EQ(keys::firsttime.read(prefs()), 1);
    EXPECT_EQ(keys::costgun(0).read(prefs()), 0);
    EXPECT_EQ(keys::costgun(1).read(prefs()), 1500);
    EXPECT_EQ(keys::costgun(2).read(prefs()), 3000);
    EXPECT_EQ(keys::Gun.read(prefs()), 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(on(s().buy));
    EXPECT_EQ(s().guntext->text(), "Scout");
    EXPECT_FLOAT_EQ(s().specs[0]->value(), 40.0f);
    EXPECT_FLOAT_EQ(s().specs[1]->value(), 30.0f);
    EXPECT_FLOAT_EQ(s().specs[2]->value(), 80.0f);

    s().shop->right();
    EXPECT_EQ(s().guncost->text(), "1500");  // digits alone after the first display
    EXPECT_TRUE(on(s().buy));
    EXPECT_EQ(keys::Gun.read(prefs()), 0);   // not owned: the selection stays

    // Changed scene prices are not copied again.
    source.data.prices = {0, 10, 20};
    // `firsttime` is 1 by now, so the new scene prices 10 and 20 are ignored and the shop's own
    // `cost` list is overwritten with the stored 1500 and 3000.
    openShop();
    EXPECT_EQ(keys::costgun(1).read(prefs()), 1500);
    EXPECT_EQ(s().shop->cost, (std::vector<std::int32_t>{0, 1500, 3000}));
}

// The opening display differs from later ones: it adds the dollar sign and leaves the buy button
// off even at a price of 500. Going right and back left displays the same variant the ordinary
// way.
TEST_F(ShopTest, TheDollarShowsOnTheFirstDisplayOfAPricedFirstVariant) {
    source.data.prices = {500, 1500, 3000};
    openShop();
    EXPECT_EQ(s().guncost->text(), "$500");
    EXPECT_FALSE(on(s().buy));
    s().shop->right();
    s().shop->left();
    EXPECT_EQ(s().guncost->text(), "500");
    EXPECT_TRUE(on(s().buy));
}

TEST_F(ShopTest, ExactCashBuysAndOneShortIsRefused) {
    keys::Cash.write(prefs(), 1499);
    openShop();
    s().shop->right();
    world.audio().clearPlayed();
    s().shop->buygun();
    EXPECT_TRUE(on(s().nocash));
    EXPECT_EQ(keys::Cash.read(prefs()), 1499);
    EXPECT_EQ(keys::costgun(1).read(prefs()), 1500);
    EXPECT_EQ(keys::Gun.read(prefs()), 0);
    EXPECT_EQ(sounds("click"), 1);

    // Hidden by hand so that the check at the end proves the purchase does not bring the notice
    // up. The cash is changed while the shop is open, so buygun() has to read the stored amount at
    // the moment of buying.
    s().nocash->setActive(false);
    keys::Cash.write(prefs(), 1500);
    world.audio().clearPlayed();
    s().shop->buygun();
    EXPECT_EQ(sounds("click"), 2);  // the purchase, then the display of the bought variant
    EXPECT_EQ(keys::Cash.read(prefs()), 0);
    EXPECT_EQ(keys::costgun(1).read(prefs()), 0);
    EXPECT_EQ(keys::Gun.read(prefs()), 1);
    EXPECT_EQ(s().guncost->text(), "");
    EXPECT_FALSE(on(s().buy));
    EXPECT_FALSE(on(s().nocash));
}

TEST_F(ShopTest, BrowsingWrapsAroundAndOpeningShowsVariantZero) {
    openShop();
    s().shop->left();
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(0));
    EXPECT_EQ(s().guntext->text(), "Titan");
    s().shop->right();
    EXPECT_TRUE(shown(0));
    s().shop->right();
    s().shop->right();
    s().shop->right();
    EXPECT_TRUE(shown(0));

    // A stored price of 0 marks the variant as owned, and displaying an owned variant also selects
    // it.
    keys::costgun(2).write(prefs(), 0);  // owned
    s().shop->left();
    EXPECT_EQ(keys::Gun.read(prefs()), 2);
    // Showing the panel again goes back to variant 0, and because that one is owned, the stored
    // selection moves from 2 to 0 as well.
    s().gunpanel->setActive(false);
    s().gunpanel->setActive(true);
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(keys::Gun.read(prefs()), 0);
}

TEST_F(ShopTest, ANegativeStoredPriceCannotPayThePlayer) {
    // Marks the first run as done; otherwise the copy of the prices would replace the -1 with
    // 1500. Subtracting -1 from 100 would leave 101, so the cash must stay at 100 while the stored
    // price becomes 0.
    keys::firsttime.write(prefs(), 1);
    keys::costgun(1).write(prefs(), -1);
    keys::Cash.write(prefs(), 100);
    openShop();
    s().shop->right();
    s().shop->buygun();
    EXPECT_EQ(keys::Cash.read(prefs()), 100);
    EXPECT_EQ(keys::costgun(1).read(prefs()), 0);
}

TEST_F(ShopTest, ANegativeFirstTimeCopiesThePricesAgain) {
    // A negative value counts as a first run still to come, so the copy also overwrites the 0 of
    // an owned variant with 3000.
    keys::firsttime.write(prefs(), -4);
    keys::costgun(2).write(prefs(), 0);
    openShop();
    EXPECT_EQ(keys::firsttime.read(prefs()), 1);
    EXPECT_EQ(keys::costgun(2).read(prefs()), 3000);
}

}  // namespace
}  // namespace mb::test
