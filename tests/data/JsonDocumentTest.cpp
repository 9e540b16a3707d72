// Where values start in a parsed document, and how syntax errors are located.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/JsonDocument.h"

namespace mb {
namespace {

using test::locate;

std::pair<int, int> at(const JsonDocument& doc, const JsonNode& n) { return doc.lineColumn(n.offset); }

TEST(JsonDocument, RemembersWhereEveryValueAndKeyStarts) {
    const std::string text =
        "{\n"
        "  \"a\": [1, 2.5 ,\"x\\\"y\"],\n"
        "  \"b\" :{\"c\": true, \"d\":null},\n"
        "  \"e\": -12\n"
        "}\n";
    std::vector<Diagnostic> diags;
    auto doc = JsonDocument::parse("t.json", text, diags);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(diags.empty());
    const JsonNode& root = doc->root();
    const JsonNode& a = *root.find("a");
    EXPECT_EQ(at(*doc, a), locate(text, "[1"));
    EXPECT_EQ(at(*doc, a.items[0]), locate(text, "1,"));
    EXPECT_EQ(at(*doc, a.items[1]), locate(text, "2.5"));
    EXPECT_EQ(a.items[1].type, JsonNode::Type::Float);
    EXPECT_EQ(at(*doc, a.items[2]), locate(text, "\"x"));
    EXPECT_EQ(a.items[2].text, "x\"y");
    const JsonNode& b = *root.find("b");
    EXPECT_EQ(at(*doc, b), locate(text, "{\"c\""));
    EXPECT_EQ(doc->lineColumn(b.members[1].keyOffset), locate(text, "\"d\""));
    EXPECT_EQ(at(*doc, b.members[1].value), locate(text, "null"));
    EXPECT_EQ(at(*doc, *root.find("e")), locate(text, "-12"));
    EXPECT_EQ(root.find("e")->integer, -12);
}

TEST(JsonDocument, SkipsAByteOrderMark) {
    const std::string text = "\xEF\xBB\xBF{\"a\": 5}";
    std::vector<Diagnostic> diags;
    auto doc = JsonDocument::parse("t.json", text, diags);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root().find("a")->offset, text.find('5'));
}

TEST(JsonDocument, SyntaxErrorsPointAtTheOffendingCharacter) {
    struct Case {
        const char* text;
        const char* marker;
        std::size_t shift;
    };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"a\",}\n]}", ",}", 1},
        {"{\"a\": tru}", "tru}", 0},
        {"{\"a\": 1\n\"b\": 2}", "\"b\"", 0},
        {"[1, 2", "2", 1},
        {"[1,,2]", ",,", 1},
        {"\xEF\xBB\xBF{\"a\" 1}", "1", 0},
    };
    for (const Case& c : cases) {
        std::vector<Diagnostic> diags;
        EXPECT_FALSE(JsonDocument::parse("t.json", c.text, diags)) << c.text;
        ASSERT_EQ(diags.size(), 1u) << c.text;
        auto [line, column] = locate(c.text, c.marker, c.shift);
        EXPECT_EQ(diags[0].line, line) << c.text << "\n" << diags[0].toString();
        EXPECT_EQ(diags[0].column, column) << c.text << "\n" << diags[0].toString();
        EXPECT_NE(diags[0].message.find("syntax error"), std::string::npos) << diags[0].message;
        EXPECT_EQ(diags[0].message.find("json.exception"), std::string::npos) << diags[0].message;
    }
}

TEST(JsonDocument, EmptyAndMissingFilesAreErrors) {
    std::vector<Diagnostic> diags;
    EXPECT_FALSE(JsonDocument::parse("empty.json", "", diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].line, 1);
    diags.clear();
    EXPECT_FALSE(JsonDocument::load("/nonexistent/dir/x.json", diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("can't be read"), std::string::npos) << diags[0].toString();
}

TEST(JsonDocument, DeepNestingIsAnErrorNotAStackOverflow) {
    std::string text = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::vector<Diagnostic> diags;
    EXPECT_FALSE(JsonDocument::parse("deep.json", text, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("nested more than 200 deep"), std::string::npos) << diags[0].message;
    EXPECT_EQ(diags[0].column, 7 + 199);
}

TEST(JsonDocument, DuplicateKeysAreReportedAtTheSecondKey) {
    const std::string text = "{\"x\": {\"name\": \"a\",\n \"name\": \"b\"}}";
    std::vector<Diagnostic> diags;
    ASSERT_TRUE(JsonDocument::parse("t.json", text, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].path, "/x/name");
    EXPECT_EQ(std::make_pair(diags[0].line, diags[0].column), locate(text, "\"name\": \"b\""));
}

TEST(JsonDocument, PathsEscapeSlashesAndTildes) {
    EXPECT_EQ(jsonPath(jsonPath("", "overrides"), "a/b~c"), "/overrides/a~1b~0c");
    EXPECT_EQ(jsonPath("/objects", 3), "/objects/3");
}

TEST(Diagnostic, PrintsFileLineColumnPathAndMessage) {
    EXPECT_EQ((Diagnostic{"s.json", 3, 7, "/objects/0", "bad"}).toString(), "s.json:3:7: /objects/0: bad");
    EXPECT_EQ((Diagnostic{"s.json", 0, 0, "", "missing"}).toString(), "s.json: missing");
}

}  // namespace
}  // namespace mb
