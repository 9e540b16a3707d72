// Which lines of a gamecontrollerdb.txt the game hands to SDL: this system's, the last line of each
// controller, and no more than a real database holds however large the file.
#include "engine/input/ControllerMappingText.h"

#include <gtest/gtest.h>

namespace mb {
namespace {

const std::string kPadA = "03000000d0d0000011ab000000000000";
const std::string kPadB = "03000000d0d0000022ab000000000000";

std::string line(const std::string& guid, const std::string& name, const std::string& platform) {
    return guid + "," + name + ",a:b0,b:b1,leftx:a0,lefty:a1," + (platform.empty() ? "" : "platform:" + platform + ",");
}

TEST(ControllerMappingText, TakesThisSystemsLinesAndTheLastOfEachController) {
    const std::string text = "# a comment\n\n" + line(kPadA, "First A", "Linux") + "\r\n" + line(kPadB, "B", "linux") +
                             "\n" + line(kPadA, "Windows A", "Windows") + "\n" + line(kPadA, "Second A", "Linux") +
                             "\n" + line(kPadB, "No platform", "") + "\nnot a mapping\n,empty guid,a:b0,platform:Linux,\n" +
                             "  " + line(kPadB, "Last B", "Linux") + "  ";
    MappingSelection s = selectMappings(text, "Linux");
    EXPECT_EQ(s.mappings, (std::vector<std::string>{line(kPadA, "Second A", "Linux"), line(kPadB, "Last B", "Linux")}));
    EXPECT_EQ(s.otherPlatforms, 2u);
    EXPECT_EQ(s.replaced, 2u);
    EXPECT_EQ(s.malformed, 2u);
    EXPECT_FALSE(s.cut);
    EXPECT_EQ(describeSkipped(s),
              "2 lines for other systems, 2 lines replaced by later ones for the same controller, 2 lines that are not "
              "mappings");
    // "platform:" inside another field's value names no platform.
    EXPECT_TRUE(selectMappings(kPadA + ",x,a:b0,name:platform:Linux,", "Linux").mappings.empty());
}

// 50,000 mappings added 15 to 21 s to the start: SDL adds each line by walking all it has.
TEST(ControllerMappingText, AHugeFileGivesOneMappingPerControllerAndStopsAtItsLineLimit) {
    std::string text;
    for (int i = 0; i < 50000; ++i) text += line(kPadA, "Pad " + std::to_string(i), "Linux") + "\n";
    MappingSelection same = selectMappings(text, "Linux");
    ASSERT_EQ(same.mappings.size(), 1u);
    EXPECT_EQ(same.mappings[0], line(kPadA, "Pad " + std::to_string(kMaxMappingLines - 1), "Linux"));
    EXPECT_TRUE(same.cut);
    EXPECT_NE(describeSkipped(same).find("the lines after 5000 not read"), std::string::npos) << describeSkipped(same);

    text.clear();
    for (std::size_t i = 0; i < kMaxMappingLines + 10; ++i) {
        char guid[33];
        std::snprintf(guid, sizeof guid, "%032zx", i);
        text += line(guid, "Pad", "Linux") + "\n";
    }
    MappingSelection many = selectMappings(text, "Linux");
    EXPECT_EQ(many.mappings.size(), kMaxMappingLines);
    EXPECT_TRUE(many.cut);

    // A line longer than a mapping ever is does not count.
    MappingSelection longLine = selectMappings(line(kPadA, std::string(kMaxMappingLineBytes, 'n'), "Linux"), "Linux");
    EXPECT_TRUE(longLine.mappings.empty());
    EXPECT_EQ(longLine.malformed, 1u);
}

}  // namespace
}  // namespace mb
