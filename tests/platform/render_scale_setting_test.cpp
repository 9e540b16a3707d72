// The render scale control of the settings panel: what it applies and stores for each slider step,
// what it makes of the stored value when it starts (a fresh store is "Auto"), and stray values.
#include <gtest/gtest.h>

#include "platform/Graphics.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/RenderScaleSetting.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb {
namespace {

// Runs one settings row in a World and reads its effect in four places: the scale held by
// graphics, the number in prefs, the slider and the label. build() makes the row and links the
// slider's change event by name to "Changed" on the control, and one frame then starts it. From
// there a slider step travels through that binding to all the outputs, while at the start the
// stored number travels the other way, to the slider. The last test needs no world and checks the
// limits Graphics itself puts on the scale.
class RenderScaleControl : public ::testing::Test {
protected:
    void SetUp() override { registerPlatformTypes(TypeRegistry::global()); }

    // The panel's row as the menu scene has it, started.
    RenderScaleSetting& build() {
        // The scope stays open until the return, so the slider's limits, both links and the
        // binding are in place before it closes.
        World::BuildScope scope(world);
        GameObject& row = world.createObject("Render Scale");
        GameObject& s = world.createObject("Slider", &row);
        slider = &s.addComponent<Slider>();
        slider->minValue = 0;
        // Step 0 is "Auto" and step n from 1 on stands for 45 + 5n percent: 1 gives 50, 6 gives
        // 75, 11 gives 100.
        slider->maxValue = 11;
        slider->wholeNumbers = true;
        label = &world.createObject("Value", &row).addComponent<Text>();
        RenderScaleSetting& setting = row.addComponent<RenderScaleSetting>();
        setting.slider = slider;
        setting.label = label;
        slider->onValueChanged.push_back(Binding{&row, "RenderScaleSetting", "Changed", {}});
        return setting;
    }

    World world;
    Slider* slider = nullptr;
    Text* label = nullptr;
};

TEST_F(RenderScaleControl, AFreshStoreStartsOnAuto) {
    build();
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(world.graphics().renderScale(), Graphics::kAutoRenderScale);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(label->text(), "Auto");
}

TEST_F(RenderScaleControl, EachStepIsAppliedStoredAndShown) {
    build();
    world.frame(1.0f / 60.0f);
    struct Case {
        float step;
        int percent;
        const char* shown;
    };
    // "Auto" comes last because the slider already starts at 0; coming from 11, setting 0 is a
    // real change. No frame runs between setValue and the checks, so the whole chain has to finish
    // inside the call.
    for (Case c : {Case{1, 50, "50 %"}, Case{6, 75, "75 %"}, Case{11, 100, "100 %"}, Case{0, 0, "Auto"}}) {
        slider->setValue(c.step);
        EXPECT_EQ(world.graphics().renderScale(), c.percent) << c.step;
        EXPECT_EQ(world.prefs().getInt(RenderScaleSetting::kKey), c.percent) << c.step;
        EXPECT_EQ(label->text(), c.shown) << c.step;
    }
}

TEST_F(RenderScaleControl, TheStoredChoiceIsWhereItStartsAndStrayValuesComeToTheNearestStep) {
    struct Case {
        int storedValue, percent;
        float step;
    };
    // 62 is 2 away from 60 and 3 from 65, so it goes down to step 3, while 63 goes up to step 4.
    // Too large a value ends at 100; 30 is nearer to 50 than to 0, and 10 is nearer to "Auto".
    for (Case c : {Case{60, 60, 3}, Case{62, 60, 3}, Case{63, 65, 4}, Case{500, 100, 11}, Case{30, 50, 1},
                   Case{10, 0, 0}, Case{-7, 0, 0}}) {
        world.unloadAll();
        world.prefs().setInt(RenderScaleSetting::kKey, c.storedValue);
        build();
        world.frame(1.0f / 60.0f);
        EXPECT_EQ(world.graphics().renderScale(), c.percent) << c.storedValue;
        EXPECT_EQ(slider->value(), c.step) << c.storedValue;
        // A stray 62 is applied as 60 but stays 62 in the store, so placing the slider at the
        // start must not write back.
        EXPECT_EQ(world.prefs().getInt(RenderScaleSetting::kKey), c.storedValue) << "starting stores nothing";
    }
}

TEST(GraphicsRenderScale, IsBroughtIntoTheRangeExceptAuto) {
    Graphics g;
    EXPECT_EQ(g.renderScale(), 100);  // the engine's own default; the game starts from the store
    g.setRenderScale(20);
    EXPECT_EQ(g.renderScale(), Graphics::kMinRenderScale);
    g.setRenderScale(140);
    EXPECT_EQ(g.renderScale(), 100);
    // Auto is 0, below the minimum, so the limit has to let this one value through.
    g.setRenderScale(Graphics::kAutoRenderScale);
    EXPECT_EQ(g.renderScale(), Graphics::kAutoRenderScale);
}

}  // namespace
}  // namespace mb
