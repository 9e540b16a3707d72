// The retained UI drawn for real: images where the layout puts them, in their colours, the
// not-interactable look, a wait bar filled in part, and shapes without a font.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Gl.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/Window.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/UiRect.h"
#include "engine/render/ScreenTint.h"
#include "platform/World.h"

namespace mb {
namespace {

class UiRenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        registerPlatformTypes(TypeRegistry::global());
        WindowOptions o;
        o.vsync = false;
        std::string error;
        window = Window::open(o, error);
        if (!window) GTEST_SKIP() << "no GL context here: " << error;
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // A red panel in the bottom left quarter, a blue button on the right, a green bar half full.
        panel = &place(canvas, "Panel", {0, 0, 0}, {0.5f, 0.5f, 0});
        panel->addComponent<Image>().color = {1, 0, 0, 1};
        GameObject& b = place(canvas, "Button", {0.6f, 0.1f, 0}, {0.9f, 0.4f, 0});
        b.addComponent<Image>().color = {0, 0, 1, 1};
        button = &b.addComponent<Button>();
        GameObject& bar = place(canvas, "Bar", {0.1f, 0.8f, 0}, {0.9f, 0.9f, 0});
        Image& fill = bar.addComponent<Image>();
        fill.color = {0, 1, 0, 1};
        fill.fill = Image::Fill::Horizontal;
        fill.setFillAmount(0.5f);
    }
    void TearDown() override {
        ui.reset();
        window.reset();
    }

    GameObject& place(GameObject& parent, const char* name, Vec3 anchorMin, Vec3 anchorMax) {
        GameObject& o = world.createObject(name, &parent);
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.sizeDelta = {0, 0, 0};
        return o;
    }

    // The UI drawn the way the game draws it: prepare() first, the "view" below cleared to what the
    // tint makes of `below`, then the UI.
    Picture drawFolded(const Font& font, Color below) {
        std::string error;
        ui = std::make_unique<UiRenderer>();
        EXPECT_TRUE(ui->init(font, error)) << error;
        int w = window->drawableWidth(), h = window->drawableHeight();
        ScreenTint tint = ui->prepare(layoutUi(world, static_cast<float>(w), static_cast<float>(h)), nullptr, w, h);
        Color c = tint.apply(below);
        glViewport(0, 0, w, h);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui->draw();
        return readFramebuffer(w, h);
    }
    // Draws the UI over black and reads it back; `x`, `y` are fractions from the bottom left.
    Picture draw(const Font& font, const UiFocus* focus = nullptr) {
        std::string error;
        ui = std::make_unique<UiRenderer>();
        EXPECT_TRUE(ui->init(font, error)) << error;
        int w = window->drawableWidth(), h = window->drawableHeight();
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui->draw(layoutUi(world, static_cast<float>(w), static_cast<float>(h)), nullptr, w, h, focus);
        return readFramebuffer(w, h);
    }
    static Color at(const Picture& p, float x, float y) {
        const std::uint8_t* c = p.at(static_cast<int>(x * static_cast<float>(p.width)),
                                     static_cast<int>((1.0f - y) * static_cast<float>(p.height)));
        return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1};
    }

    World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<UiRenderer> ui;
    GameObject* panel = nullptr;
    Button* button = nullptr;
};

TEST_F(UiRenderFixture, ImagesLandWhereTheLayoutPutsThem) {
    Font none;  // no font: the shapes still draw
    Picture p = draw(none);
    EXPECT_EQ(at(p, 0.25f, 0.25f), (Color{1, 0, 0, 1}));   // the panel
    EXPECT_EQ(at(p, 0.75f, 0.25f), (Color{0, 0, 1, 1}));   // the button
    EXPECT_EQ(at(p, 0.75f, 0.75f), (Color{0, 0, 0, 1}));   // nothing there
    EXPECT_EQ(at(p, 0.3f, 0.85f), (Color{0, 1, 0, 1}));    // the filled half of the bar
    EXPECT_EQ(at(p, 0.7f, 0.85f), (Color{0, 0, 0, 1}));    // the empty half
}

TEST_F(UiRenderFixture, ANotInteractableButtonLooksDimmed) {
    Font none;
    button->interactable = false;
    Color dim = at(draw(none), 0.75f, 0.25f);
    EXPECT_LT(dim.b, 0.6f);
    EXPECT_GT(dim.b, 0.05f);
    panel->setActive(false);  // and an inactive panel is gone
    EXPECT_EQ(at(draw(none), 0.25f, 0.25f), (Color{0, 0, 0, 1}));
}

TEST_F(UiRenderFixture, TheFocusedButtonIsFramedAndBrighter) {
    Font none;
    const Color plain = at(draw(none), 0.75f, 0.25f);
    world.findFirst<Canvas>()->navigation = true;
    UiFocus focus;
    int w = window->drawableWidth(), h = window->drawableHeight();
    auto ui = layoutUi(world, static_cast<float>(w), static_cast<float>(h));
    ASSERT_TRUE(focus.move(ui, UiFocus::Direction::Right));
    ASSERT_EQ(focus.focusedButton(), button);
    Picture p = draw(none, &focus);
    const Color lit = at(p, 0.75f, 0.25f);
    EXPECT_GT(lit.r + lit.g + lit.b, plain.r + plain.g + plain.b);  // the hovered look
    // The frame just outside the button's left edge (x = 0.6): bright yellow over black.
    const Color edge = at(p, 0.6f - 2.0f / static_cast<float>(p.width), 0.25f);
    EXPECT_GT(edge.r, 0.9f);
    EXPECT_GT(edge.g, 0.7f);
    EXPECT_LT(edge.b, 0.5f);
}

// A full-screen dimmed backdrop behind a card: folded into what lies below it, the picture is the one
// that blending the backdrop over the whole frame gives (to the rounding of 8-bit colour), while the
// backdrop itself is not drawn.
TEST_F(UiRenderFixture, AFullScreenBackdropFoldsIntoWhatLiesBelow) {
    Font none;
    GameObject& canvas = *world.find("Canvas");
    GameObject& backdrop = place(canvas, "Backdrop", {0, 0, 0}, {1, 1, 0});
    backdrop.addComponent<Image>().color = {0.1f, 0.2f, 0.3f, 0.6f};
    GameObject& card = place(canvas, "Card", {0.4f, 0.4f, 0}, {0.6f, 0.6f, 0});
    card.addComponent<Image>().color = {1, 1, 1, 1};
    const Color sky{0.5f, 0.7f, 0.9f, 1};

    // Blended over a frame of the sky's colour.
    std::string error;
    ui = std::make_unique<UiRenderer>();
    ASSERT_TRUE(ui->init(none, error)) << error;
    int w = window->drawableWidth(), h = window->drawableHeight();
    glViewport(0, 0, w, h);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui->draw(layoutUi(world, static_cast<float>(w), static_cast<float>(h)), nullptr, w, h);
    const Picture blended = readFramebuffer(w, h);
    EXPECT_EQ(ui->layersFolded(), 0);

    const Picture folded = drawFolded(none, sky);
    EXPECT_EQ(ui->layersFolded(), 1);
    for (auto [x, y] : {std::pair{0.25f, 0.25f}, {0.75f, 0.25f}, {0.3f, 0.85f}, {0.9f, 0.6f}, {0.5f, 0.5f}}) {
        Color a = at(blended, x, y), b = at(folded, x, y);
        EXPECT_NEAR(a.r, b.r, 2.5f / 255) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 2.5f / 255) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 2.5f / 255) << x << "," << y;
    }
    EXPECT_EQ(at(folded, 0.5f, 0.5f), (Color{1, 1, 1, 1}));  // the card above the backdrop keeps its colour
    EXPECT_LT(at(folded, 0.25f, 0.25f).r, 0.6f);             // the red panel below it is dimmed
}

// An opaque full-screen panel hides everything below it, the view too: the view is not drawn and
// what it covers is left out.
TEST_F(UiRenderFixture, AnOpaqueFullScreenPanelHidesWhatIsBelow) {
    Font none;
    GameObject& canvas = *world.find("Canvas");
    place(canvas, "Loading", {0, 0, 0}, {1, 1, 0}).addComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
    GameObject& clear = place(canvas, "Clear", {0.1f, 0.1f, 0}, {0.2f, 0.2f, 0});
    clear.addComponent<Image>().color = {1, 1, 1, 0};  // fully transparent
    std::string error;
    ui = std::make_unique<UiRenderer>();
    ASSERT_TRUE(ui->init(none, error)) << error;
    int w = window->drawableWidth(), h = window->drawableHeight();
    ScreenTint tint = ui->prepare(layoutUi(world, static_cast<float>(w), static_cast<float>(h)), nullptr, w, h);
    EXPECT_TRUE(tint.hidesBelow());
    EXPECT_EQ(ui->elementsLeftOut(), 4);  // the panel, the button and the bar below it, the clear image
    const Picture p = drawFolded(none, {1, 0, 1, 1});
    EXPECT_NEAR(at(p, 0.25f, 0.25f).r, 0.2f, 0.01f);
    EXPECT_NEAR(at(p, 0.75f, 0.75f).g, 0.2f, 0.01f);
}

// Scrolled content is cut to its area on the CPU: one draw call, and nothing outside the area.
TEST_F(UiRenderFixture, ContentIsCutToItsScrollAreaInOneDraw) {
    Font none;
    GameObject& canvas = *world.find("Canvas");
    panel->setActive(false);
    GameObject& area = place(canvas, "Area", {0.0f, 0.0f, 0}, {0.3f, 0.3f, 0});
    area.addComponent<ScrollArea>();
    GameObject& content = place(area, "Content", {-0.5f, -0.5f, 0}, {1.5f, 1.5f, 0});
    content.addComponent<Image>().color = {1, 1, 0, 1};
    const Picture p = draw(none);
    EXPECT_EQ(ui->drawCalls(), 1);
    EXPECT_EQ(at(p, 0.15f, 0.15f), (Color{1, 1, 0, 1}));   // inside the area
    EXPECT_EQ(at(p, 0.35f, 0.15f), (Color{0, 0, 0, 1}));   // the content goes on beyond it, cut off
    EXPECT_EQ(at(p, 0.75f, 0.25f), (Color{0, 0, 1, 1}));   // the button
}

// The vertex buffer is filled again only when something shown changed.
TEST_F(UiRenderFixture, AnUnchangedFrameUploadsNothing) {
    Font none;
    std::string error;
    ui = std::make_unique<UiRenderer>();
    ASSERT_TRUE(ui->init(none, error)) << error;
    int w = window->drawableWidth(), h = window->drawableHeight();
    auto frame = [&] {
        ui->prepare(layoutUi(world, static_cast<float>(w), static_cast<float>(h)), nullptr, w, h);
        ui->draw();
    };
    frame();
    frame();
    frame();
    EXPECT_EQ(ui->uploads(), 1);
    world.find("Bar")->getComponent<Image>()->setFillAmount(0.7f);
    frame();
    frame();
    EXPECT_EQ(ui->uploads(), 2);
}

}  // namespace
}  // namespace mb
