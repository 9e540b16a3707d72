// Text from documents in messages: control characters escaped, long texts cut.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/ScenePlanner.h"
#include "platform/Printable.h"

namespace mb {
namespace {

// Compares the printable and quoted forms of awkward texts with a table, then checks that a
// scene's diagnostics use such escapes. Plain text passes unchanged, control characters become
// visible escapes, and a long text is cut to at most 80 bytes followed by its full length.
TEST(MessageText, EscapesControlCharactersAndCutsLongTexts) {
    struct Case {
        std::string text;
        std::string printable, quoted;
    };
    // A text with a NUL inside needs its length spelled out, or the string would end there. In the
    // last row a cut at 80 would split the two-byte character at bytes 79 and 80, so 79 bytes
    // stay, and the note counts 79 + 2 + 2 = 83.
    const Case cases[] = {
        {"plain", "plain", "\"plain\""},
        {std::string("a\0b", 3), "a\\x00b", "\"a\\x00b\""},
        {"tab\there\nand\x1b[2J", "tab\\there\\nand\\x1b[2J", "\"tab\\there\\nand\\x1b[2J\""},
        {"say \"hi\" \\", "say \"hi\" \\\\", "\"say \\\"hi\\\" \\\\\""},
        {std::string(100, 'x'), std::string(80, 'x') + "... (100 bytes)", "\"" + std::string(80, 'x') + "... (100 bytes)\""},
        {std::string(79, 'x') + "\xC3\xA9" + "yy", std::string(79, 'x') + "... (83 bytes)",
         "\"" + std::string(79, 'x') + "... (83 bytes)\""},  // not inside a UTF-8 character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable(c.text), c.printable);
        EXPECT_EQ(quotedText(c.text), c.quoted);
    }
    // Unlike the two forms above, escapeControls leaves backslashes and quotes alone.
    EXPECT_EQ(escapeControls(std::string("a\\b\0\"", 5)), "a\\b\\x00\"");
}

// An id holding a NUL reached the terminal raw.
TEST(MessageText, IdsWithControlCharactersAreEscapedInDiagnostics) {
    test::registerTestTypes();
    const std::string text =
        "{\"objects\": [{\"id\": \"a\\u0000b\\u001b[31m\", \"components\": [{\"type\": \"Probe\", \"fields\": "
        "{\"target\": \"@c\\u0000d\"}}]}, {\"tag\\u0007\": 1}]}";
    std::vector<Diagnostic> diags = test::sceneProblems(text);
    ASSERT_FALSE(diags.empty());
    bool link = false;
    for (const Diagnostic& d : diags) {
        std::string shown = d.toString();
        // The cast matters where char is signed: a UTF-8 byte above 0x7F would be negative and
        // count as a control character.
        for (char ch : shown) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << shown;
        if (shown.find("no object has the id \"c\\x00d\"") != std::string::npos) link = true;
    }
    EXPECT_TRUE(link) << diags[0].toString();
}

}  // namespace
}  // namespace mb
