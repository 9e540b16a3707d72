// The "did you mean" hint: its answers, and that its work stays bounded on long names and on
// documents with many broken links.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/NameHint.h"
#include "data/ScenePlanner.h"

namespace mb {
namespace {

TEST(NameHint, SuggestsTheClosestNameATypoAway) {
    struct Case {
        const char* name;
        std::vector<std::string> candidates;
        const char* hint;
    };
    const Case cases[] = {
        {"postion", {"rotation", "position", "scale"}, " (did you mean \"position\"?)"},
        {"Txt", {"Text", "Image"}, " (did you mean \"Text\"?)"},
        {"TEXT", {"Image", "text"}, " (did you mean \"text\"?)"},
        {"tga", {"tag", "name"}, " (did you mean \"tag\"?)"},
        {"abcdef", {"abdcef"}, " (did you mean \"abdcef\"?)"},           // a swap is one edit
        {"tga", {"tgb", "tag"}, " (did you mean \"tgb\"?)"},  // the first of the closest
        {"truck", {"truck_a", "car"}, " (did you mean \"truck_a\"?)"},
        {"ab", {"ac", "ab "}, ""},   // two letters: only the same name in another case
        {"ab", {"AB"}, " (did you mean \"AB\"?)"},
        {"rotor", {"position", "scale"}, ""},
        {"x", {}, ""},
        {"a\nb\x01", {"a\nb\x02"}, " (did you mean \"a\\nb\\x02\"?)"},
    };
    for (const Case& c : cases) {
        NameHint hint;
        EXPECT_EQ(hint.didYouMean(c.name, c.candidates), c.hint) << c.name;
    }
}

// The hint built a full table for every candidate: a 20,000-character id beside a slightly
// different one took 3.1 GB. The work is now a band along the diagonal.
TEST(NameHint, LongNamesCostABandNotATable) {
    std::string id(20000, 'a');
    std::string other = id;
    other[10000] = 'b';
    std::string far = id + "ccc";
    NameHint hint;
    EXPECT_EQ(hint.didYouMean(id, {far, other}).substr(0, 19), " (did you mean \"aaa");
    EXPECT_LE(hint.work(), 2 + 5 * id.size());

    std::size_t work = 0;
    EXPECT_EQ(boundedEditDistance(id, other, 2, work), 1u);
    EXPECT_EQ(boundedEditDistance(std::string(20000, 'a'), std::string(20000, 'b'), 2, work), 3u);
}

TEST(NameHint, OneCheckSpendsAtMostItsBudget) {
    std::vector<std::string> ids;
    for (int i = 0; i < 1000; ++i) ids.push_back("object_" + std::to_string(i));
    NameHint hint(50000);
    std::size_t hinted = 0;
    for (int i = 0; i < 1000; ++i)
        if (!hint.didYouMean("objekt_" + std::to_string(i), ids).empty()) ++hinted;
    EXPECT_GT(hinted, 0u);
    EXPECT_LT(hinted, 1000u);
    EXPECT_LE(hint.work(), 50000u + 5 * 16);  // at most one comparison beyond the budget
}

// Every missing id rebuilt the list of ids in scope and compared it with all of them: 4,000
// broken links took 17 s. Each link is still reported, the first ones with a hint.
TEST(NameHint, EveryBrokenLinkOfAScopeIsReported) {
    test::registerTestTypes();
    const int count = 3000;
    std::string text = "{\"objects\": [";
    for (int i = 0; i < count; ++i) {
        if (i) text += ", ";
        text += "{\"id\": \"obj" + std::to_string(i) + "\", \"components\": [{\"type\": \"Probe\", \"fields\": "
                "{\"target\": \"@obj" + std::to_string(i) + "x\"}}]}";
    }
    text += "]}";
    std::vector<Diagnostic> diags = test::sceneProblems(text);
    ASSERT_EQ(diags.size(), static_cast<std::size_t>(count));
    EXPECT_NE(diags[0].message.find("no object has the id \"obj0x\" (did you mean \"obj0\"?)"), std::string::npos)
        << diags[0].message;
    EXPECT_NE(diags.back().message.find("no object has the id \"obj2999x\""), std::string::npos) << diags.back().message;
}

}  // namespace
}  // namespace mb
