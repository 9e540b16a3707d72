// Where values start in a parsed document, and how syntax errors are located.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/JsonDocument.h"

namespace mb {
namespace {

using test::locate;

// Parses small JSON texts and compares the places reported for values, keys and errors with those
// that locate finds by searching the same text. The helper turns a node's byte offset into the
// line and column pair that locate also gives. A refused document comes back as a false result
// with one diagnostic, while a duplicate key leaves a usable document and adds a diagnostic beside
// it. Tests that parse or load several times clear the list or make a new one, so each count
// belongs to a single call.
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
    // Offsets count bytes of the source, where the escaped quote takes two, while text below holds
    // the decoded three characters.
    EXPECT_EQ(at(*doc, a.items[2]), locate(text, "\"x"));
    EXPECT_EQ(a.items[2].text, "x\"y");
    const JsonNode& b = *root.find("b");
    EXPECT_EQ(at(*doc, b), locate(text, "{\"c\""));
    // A key's offset is that of its opening quote, not of the first letter of its name.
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
    // Offsets still count the three bytes of the mark: the brace is at 3 and the 5 at 9.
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
        // An assertion and not an expectation, because diags[0] is read next and an empty list
        // would be indexed out of range.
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
    // The brackets are balanced, so depth is the one thing wrong with this text.
    std::string text = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::vector<Diagnostic> diags;
    EXPECT_FALSE(JsonDocument::parse("deep.json", text, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("nested more than 200 deep"), std::string::npos) << diags[0].message;
    // The object is level 1 and the first bracket, at column 7, is level 2. Level 201 is therefore
    // the 200th bracket, 199 columns further on, at 206.
    EXPECT_EQ(diags[0].column, 7 + 199);
}

TEST(JsonDocument, DuplicateKeysAreReportedAtTheSecondKey) {
    const std::string text = "{\"x\": {\"name\": \"a\",\n \"name\": \"b\"}}";
    std::vector<Diagnostic> diags;
    // A duplicate key doesn't fail the parse: the document is returned and the diagnostic comes
    // with it.
    ASSERT_TRUE(JsonDocument::parse("t.json", text, diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].path, "/x/name");
    // The marker includes the value because "name" alone would find the first key.
    EXPECT_EQ(std::make_pair(diags[0].line, diags[0].column), locate(text, "\"name\": \"b\""));
}

// Each key was compared with every earlier key of its object, and each duplicate walked the
// tree again: 100,000 keys took 30 s. Many keys, many of them twice, are found and named.
TEST(JsonDocument, ManyKeysAndManyDuplicatesAreFoundInOneObject) {
    std::string text = "{\"big\": {";
    const int keys = 20000;
    for (int i = 0; i < keys; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    // Repeats k0, k1000 and so on up to k19000, which makes 20 duplicates.
    for (int i = 0; i < keys; i += 1000) text += "\"k" + std::to_string(i) + "\": 0, ";
    text += "\"end\": 1}}";
    std::vector<Diagnostic> diags;
    auto doc = JsonDocument::parse("keys.json", text, diags);
    ASSERT_TRUE(doc);
    ASSERT_EQ(diags.size(), 20u);
    EXPECT_EQ(diags[0].path, "/big/k0");
    EXPECT_EQ(diags[19].path, "/big/k19000");
    EXPECT_NE(diags[19].message.find("the key \"k19000\" is given twice"), std::string::npos) << diags[19].message;
    // Repeated keys stay in the member list: 20000 keys, 20 repeats and "end" make 20021.
    EXPECT_EQ(doc->root().find("big")->members.size(), static_cast<std::size_t>(keys + 21));
}

// Library text and whole tokens leaked into messages: a megabyte-long number was echoed back.
TEST(JsonDocument, ParseErrorsAreInOurWordsWithAShortExcerpt) {
    struct Case {
        std::string text;
        const char* said;
    };
    // The first number is a 1 with 1048576 zeros, so its message passes the length check below
    // only if the excerpt is cut. The third text holds a raw control byte, which the message must
    // spell out as the characters \x01.
    const Case cases[] = {
        {"{\"a\": 1" + std::string(1 << 20, '0') + "e999}", "the number \"1000000000000000000000000000000000000000... ("},
        {"{\"a\": 1e999}", "the number \"1e999\" is too large"},
        {"{\"a\": \"x\x01y\"}", "the text \"\\\"x\\x01"},
        {"{\"a\": \"" + std::string(5000, 'z'), "is not closed with a double quote"},
        {"{\"a\": 1} x", "expected the end of the document after its value"},
    };
    for (const Case& c : cases) {
        std::vector<Diagnostic> diags;
        EXPECT_FALSE(JsonDocument::parse("t.json", c.text, diags));
        ASSERT_EQ(diags.size(), 1u);
        const std::string& m = diags[0].message;
        EXPECT_NE(m.find(c.said), std::string::npos) << m;
        EXPECT_EQ(m.find("json.exception"), std::string::npos) << m;
        EXPECT_EQ(m.find("last read"), std::string::npos) << m;
        EXPECT_LT(m.size(), 200u) << m;
        // The cast matters where char is signed: bytes from 0x80 up would be negative and be taken
        // for control characters. A line break counts as one too, so a message stays on one line.
        for (char ch : m) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << m;
    }
}

// Nothing limited a document before parsing: 200 MB of "{}, " took 7.7 GB. The size is checked
// before the file is read, and the number of values while it is parsed.
TEST(JsonDocument, DocumentsOverTheLimitsAreRefused) {
    DocumentLimits small;
    small.maxBytes = 1000;
    small.maxValues = 100;
    std::vector<Diagnostic> diags;
    // One byte over the limit. The text is also blank, so this message shows that the size is
    // checked before the syntax.
    EXPECT_FALSE(JsonDocument::parse("big.json", std::string(1001, ' '), diags, small));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("1001 bytes, more than the limit of 1000"), std::string::npos) << diags[0].message;

    std::string many = "[";
    // With the brackets this makes 604 bytes, under maxBytes, so the limit on values is the one
    // that is met.
    for (int i = 0; i < 150; ++i) many += "{}, ";
    many += "{}]";
    diags.clear();
    EXPECT_FALSE(JsonDocument::parse("many.json", many, diags, small));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("more than 100 values"), std::string::npos) << diags[0].message;
    // The first object is at column 2 and each takes 4 columns with its comma and space, so the
    // 100th is at 398.
    EXPECT_EQ(diags[0].column, 2 + 4 * 99);  // at the 101st value: the list and 100 objects

    test::DataFolder dir;
    std::string file = dir.write("big.json", std::string(2000, ' ')).string();
    diags.clear();
    EXPECT_FALSE(JsonDocument::load(file, diags, small));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("can't be read: it is 2000 bytes, more than the limit of 1000"), std::string::npos)
        << diags[0].message;
    diags.clear();
    EXPECT_FALSE(JsonDocument::load(dir.path(), diags));
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("it is a folder, not a file"), std::string::npos) << diags[0].message;
}

TEST(JsonDocument, PathsEscapeSlashesAndTildes) {
    // A tilde becomes ~0 and a slash ~1, so a key containing a slash can't be mistaken for two
    // steps of the path.
    EXPECT_EQ(jsonPath(jsonPath("", "overrides"), "a/b~c"), "/overrides/a~1b~0c");
    EXPECT_EQ(jsonPath("/objects", 3), "/objects/3");
}

TEST(Diagnostic, PrintsFileLineColumnPathAndMessage) {
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_EQ((Diagnostic{"s.json", 3, 7, "/objects/0", "bad"}).toString(), "s.json:3:7: /objects/0: bad");
    EXPECT_EQ((Diagnostic{"s.json", 0, 0, "", "missing"}).toString(), "s.json: missing");
}

}  // namespace
}  // namespace mb
