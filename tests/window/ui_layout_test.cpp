// Layout and hit testing of the retained UI, headless: where elements land on screens of other
// sizes, which button a scaled click presses, and how sliders and scroll areas follow the pointer.
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {
namespace {

UiRect& rectOn(GameObject& o, Vec3 anchorMin, Vec3 anchorMax, Vec3 pivot, Vec3 pos, Vec3 size) {
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

TEST(CanvasScale, FollowsTheScreenAgainstTheReferenceCanvas) {
    Canvas c;
    struct Case {
        float w, h, match, expected;
    } cases[] = {
        {1280, 720, 0.5f, 1.0f},     // the reference itself
        {2560, 1440, 0.5f, 2.0f},    // same shape, twice the size
        {640, 360, 0.0f, 0.5f},      // half
        {1280, 1440, 0.0f, 1.0f},    // matching the width only
        {1280, 1440, 1.0f, 2.0f},    // matching the height only
        {1280, 1440, 0.5f, 1.41421f},  // between: the geometric mean
    };
    for (const Case& k : cases) {
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(canvasScale(c, k.w, k.h), k.expected, 1e-4f) << k.w << "x" << k.h << " match " << k.match;
    }
}

TEST(PlaceRect, AnchorsPivotsAndOffsets) {
    ScreenRect parent{100, 50, 400, 200};
    struct Case {
        const char* what;
        Vec3 aMin, aMax, pivot, pos, size;
        float scale;
        ScreenRect expected;
    } cases[] = {
        {"centred", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {100, 40, 0}, 1, {250, 130, 100, 40}},
        {"top right corner, pivot there", {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {-10, -10, 0}, {50, 20, 0}, 1, {440, 220, 50, 20}},
        {"stretched with a margin", {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {-20, -20, 0}, 1, {110, 60, 380, 180}},
        {"bottom strip, scaled", {0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, {0, 5, 0}, {0, 30, 0}, 2, {100, 60, 400, 60}},
        {"offset scaled", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {10, 20, 0}, {30, 40, 0}, 1.5f, {115, 80, 45, 60}},
    };
    for (const Case& k : cases) {
        UiRect r;
        r.anchorMin = k.aMin;
        r.anchorMax = k.aMax;
        r.pivot = k.pivot;
        r.anchoredPosition = k.pos;
        r.sizeDelta = k.size;
        ScreenRect got = placeRect(r, parent, k.scale);
        EXPECT_NEAR(got.x, k.expected.x, 1e-3f) << k.what;
        EXPECT_NEAR(got.y, k.expected.y, 1e-3f) << k.what;
        EXPECT_NEAR(got.width, k.expected.width, 1e-3f) << k.what;
        EXPECT_NEAR(got.height, k.expected.height, 1e-3f) << k.what;
    }
}

TEST(ClampScroll, KeepsTheContentOverTheView) {
    // View 0..100. Content 0..300 placed with its top at the view's top: -200..100.
    EXPECT_FLOAT_EQ(clampScroll(0, 100, -200, 100, -50, true), 0.0f);   // can't go further down
    EXPECT_FLOAT_EQ(clampScroll(0, 100, -200, 100, 50, true), 50.0f);   // up is fine
    EXPECT_FLOAT_EQ(clampScroll(0, 100, -200, 100, 500, true), 200.0f); // up to the bottom edge
    // Content smaller than the view: held at the top, whatever is asked.
    EXPECT_FLOAT_EQ(clampScroll(0, 100, 20, 80, 30, true), 20.0f);
    EXPECT_FLOAT_EQ(clampScroll(0, 100, 20, 80, 30, false), -20.0f);
}

// A menu on the reference canvas: two buttons side by side, a slider under them, a panel that
// covers a third button, and a scrolling list with a button in it.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        World::BuildScope scope(world);
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();

        GameObject& a = world.createObject("Play", &canvas);
        rectOn(a, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-110, 100, 0}, {200, 60, 0});
        a.addComponent<Image>();
        play = &a.addComponent<Button>();
        GameObject& label = world.createObject("Label", &a);
        label.addComponent<Text>().setText("Play");

        GameObject& b = world.createObject("Shop", &canvas);
        rectOn(b, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {110, 100, 0}, {200, 60, 0});
        b.addComponent<Image>();
        shop = &b.addComponent<Button>();

        GameObject& s = world.createObject("Volume", &canvas);
        rectOn(s, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {400, 30, 0});
        volume = &s.addComponent<Slider>();
        volume->minValue = 0;
        volume->maxValue = 10;

        GameObject& hidden = world.createObject("Covered", &canvas);
        rectOn(hidden, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {20, 20, 0}, {100, 50, 0});
        hidden.addComponent<Image>();
        covered = &hidden.addComponent<Button>();
        GameObject& panel = world.createObject("Panel", &canvas);
        rectOn(panel, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {300, 120, 0});
        panel.addComponent<Image>().color = {0, 0, 0, 0.5f};

        GameObject& view = world.createObject("List", &canvas);
        rectOn(view, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-20, 20, 0}, {200, 200, 0});
        view.addComponent<Image>();
        list = &view.addComponent<ScrollArea>();
        GameObject& content = world.createObject("Content", &view);
        contentRect = &rectOn(content, {0, 1, 0}, {1, 1, 0}, {0.5f, 1, 0}, {0, 0, 0}, {0, 600, 0});
        list->content = &content;
        GameObject& row = world.createObject("Row", &content);
        rectOn(row, {0, 1, 0}, {1, 1, 0}, {0.5f, 1, 0}, {0, -10, 0}, {-20, 60, 0});
        row.addComponent<Image>();
        rowButton = &row.addComponent<Button>();
    }

    // The screen is 1920 x 1080: everything is 1.5 times its reference size.
    std::vector<UiElement> layout() { return layoutUi(world, kWidth, kHeight); }
    // A reference-canvas point on that screen.
    static float sx(float refX) { return refX * 1.5f; }
    static float sy(float refY) { return refY * 1.5f; }

    void click(float x, float y) {
        pointer.press(layout(), x, y);
        pointer.release(layout(), x, y);
    }

    static constexpr float kWidth = 1920, kHeight = 1080;
    World world;
    UiPointer pointer;
    Button* play = nullptr;
    Button* shop = nullptr;
    Button* covered = nullptr;
    Button* rowButton = nullptr;
    Slider* volume = nullptr;
    ScrollArea* list = nullptr;
    UiRect* contentRect = nullptr;
};

TEST_F(UiFixture, AClickAtAScaledPositionPressesTheButtonThere) {
    // "Shop" is centred at reference (640 + 110, 360 + 100).
    click(sx(750), sy(460));
    EXPECT_EQ(shop->clickCount(), 1);
    EXPECT_EQ(play->clickCount(), 0);
    // The label on "Play" doesn't catch the pointer: the button under it gets the click.
    click(sx(530), sy(460));
    EXPECT_EQ(play->clickCount(), 1);
    // Between the two buttons (reference x 640) there is nothing.
    click(sx(640), sy(460));
    EXPECT_EQ(play->clickCount() + shop->clickCount(), 2);
}

TEST_F(UiFixture, ReferencePositionsMissOnTheBiggerScreen) {
    // Where "Shop" would be without the scale, on the 1920 x 1080 screen, is empty space.
    click(750, 460);
    EXPECT_EQ(shop->clickCount(), 0);
    EXPECT_EQ(play->clickCount(), 0);
}

TEST_F(UiFixture, ANotInteractableButtonIgnoresTheClick) {
    shop->interactable = false;
    click(sx(750), sy(460));
    EXPECT_EQ(shop->clickCount(), 0);
    EXPECT_EQ(play->clickCount(), 0);  // and the click doesn't fall through to anything else
}

TEST_F(UiFixture, AButtonUnderAPanelIsCovered) {
    click(sx(60), sy(40));
    EXPECT_EQ(covered->clickCount(), 0);
    EXPECT_TRUE(pointer.overUi());  // the panel took it
}

TEST_F(UiFixture, ReleasingAwayFromTheButtonDoesNotClick) {
    auto ui = layout();
    pointer.press(ui, sx(750), sy(460));
    EXPECT_EQ(pointer.pressed(), shop);
    pointer.move(ui, sx(900), sy(460));
    EXPECT_EQ(pointer.pressed(), nullptr);  // pressed look gone while away
    pointer.release(ui, sx(900), sy(460));
    EXPECT_EQ(shop->clickCount(), 0);
}

TEST_F(UiFixture, InactiveButtonsAreNotThere) {
    shop->gameObject().setActive(false);
    click(sx(750), sy(460));
    EXPECT_EQ(shop->clickCount(), 0);
    for (const UiElement& e : layout()) EXPECT_NE(e.object, &shop->gameObject());
}

TEST_F(UiFixture, DraggingASliderSetsItsValue) {
    // The slider spans reference x 440..840 at y 360.
    auto ui = layout();
    pointer.press(ui, sx(540), sy(360));
    EXPECT_NEAR(volume->value(), 2.5f, 1e-3f);
    pointer.move(ui, sx(740), sy(375));  // drifting off the track vertically still drags
    EXPECT_NEAR(volume->value(), 7.5f, 1e-3f);
    pointer.move(ui, sx(2000), sy(360));  // past the end: the maximum
    EXPECT_FLOAT_EQ(volume->value(), 10.0f);
    pointer.release(ui, sx(2000), sy(360));
    pointer.move(ui, sx(440), sy(360));  // released: moving no longer drags
    EXPECT_FLOAT_EQ(volume->value(), 10.0f);

    volume->wholeNumbers = true;
    click(sx(440 + 400 * 0.33f), sy(360));
    EXPECT_FLOAT_EQ(volume->value(), 3.0f);
}

TEST_F(UiFixture, DraggingInAScrollAreaScrollsInsteadOfClicking) {
    // The list's view spans reference y 20..220; its first row sits near the top (y ~ 180).
    float x = sx(1160), y = sy(180);
    auto ui = layout();
    pointer.press(ui, x, y);
    for (int i = 1; i <= 10; ++i) pointer.move(layout(), x, y + sy(10.0f * static_cast<float>(i)));
    pointer.release(layout(), x, y + sy(100));
    EXPECT_EQ(rowButton->clickCount(), 0);
    EXPECT_NEAR(contentRect->anchoredPosition.y, 100.0f, 1e-3f);  // moved up by the drag

    // It stops where the content's bottom meets the view's: 600 - 200 reference pixels.
    for (int i = 0; i < 20; ++i) pointer.wheel(layout(), x, y, -1.0f);
    EXPECT_NEAR(contentRect->anchoredPosition.y, 400.0f, 1e-3f);
    for (int i = 0; i < 40; ++i) pointer.wheel(layout(), x, y, 1.0f);
    EXPECT_NEAR(contentRect->anchoredPosition.y, 0.0f, 1e-3f);

    // A plain click on the row still clicks it.
    click(x, y);
    EXPECT_EQ(rowButton->clickCount(), 1);
}

TEST_F(UiFixture, ScrolledOutContentIsCutOff) {
    contentRect->anchoredPosition.y = 300;  // the first row is now far above the view
    auto ui = layout();
    const UiElement* row = nullptr;
    for (const UiElement& e : ui)
        if (e.object == &rowButton->gameObject()) row = &e;
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(intersect(row->rect, row->clip).height, 0.0f);
    click(row->rect.x + 10, row->rect.y + 10);
    EXPECT_EQ(rowButton->clickCount(), 0);
}

}  // namespace
}  // namespace mb

namespace mb {
namespace {

// The transform moves and scales an element on top of its rectangle: slid panels, pulsing buttons.
TEST_F(UiFixture, TheTransformMovesAndScalesAnElementAndWhatItHolds) {
    auto find = [&](const std::vector<UiElement>& ui, const std::string& name) -> const UiElement& {
        for (const UiElement& e : ui)
            if (e.object->name() == name) return e;
        static UiElement none;
        return none;
    };
    GameObject& a = play->gameObject();
    const UiElement before = find(layout(), "Play");
    a.transform().setLocalPosition({20, -10, 0});
    a.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    const auto ui = layout();
    const UiElement& after = find(ui, "Play");
    // Centred pivot: the centre moves by (20, -10) reference pixels, the size halves.
    EXPECT_NEAR(after.rect.x + after.rect.width / 2, before.rect.x + before.rect.width / 2 + sx(20), 1e-3f);
    EXPECT_NEAR(after.rect.y + after.rect.height / 2, before.rect.y + before.rect.height / 2 - sy(10), 1e-3f);
    EXPECT_NEAR(after.rect.width, before.rect.width * 0.5f, 1e-3f);
    const UiElement& label = find(ui, "Label");
    EXPECT_NEAR(label.scale, 1.5f * 0.5f, 1e-4f);
    EXPECT_NEAR(label.rect.width, after.rect.width, 1e-3f);
    // A click where the button was no longer lands on it; one at its new centre does.
    click(before.rect.x + 2, before.rect.y + 2);
    EXPECT_EQ(play->clickCount(), 0);
    click(after.rect.x + after.rect.width / 2, after.rect.y + after.rect.height / 2);
    EXPECT_EQ(play->clickCount(), 1);
}

}  // namespace
}  // namespace mb
