#pragma once
// A JSON file read into a tree that remembers where every value starts, so that every problem
// in the scene data can be reported with its file, line and column.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Diagnostic.h"

namespace mb {

struct JsonMember;

struct JsonNode {
    enum class Type : std::uint8_t { Null, Bool, Int, Float, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    std::int64_t integer = 0;  // Int
    double number = 0.0;       // Float, and Int as a double
    std::string text;          // String
    std::vector<JsonNode> items;      // Array
    std::vector<JsonMember> members;  // Object, in document order
    std::uint32_t offset = 0;         // byte offset of the value's first character

    bool isNumber() const { return type == Type::Int || type == Type::Float; }
    // The member's value, or nullptr.
    const JsonNode* find(std::string_view key) const;
    // For messages: `string "abc"`, `number 2.5`, `an object`, `a list of 2`, ...
    std::string describe() const;
};

struct JsonMember {
    std::string key;
    std::uint32_t keyOffset = 0;
    JsonNode value;
};

// What one document may hold, so that the memory for it stays a small multiple of its size.
struct DocumentLimits {
    std::uint64_t maxBytes = 64u << 20;  // a larger file is refused before it is read
    std::size_t maxValues = 2'000'000;   // numbers, strings, lists, objects, ...: checked while parsing
};

class JsonDocument {
public:
    // Parses `text`. A syntax error or a document over the limits gives nullptr and its
    // diagnostic; duplicate keys are reported as diagnostics of a document that is still returned.
    static std::shared_ptr<const JsonDocument> parse(std::string file, std::string text,
                                                     std::vector<Diagnostic>& out, const DocumentLimits& limits = {});
    // Reads and parses a file; `file` is the name used in diagnostics.
    static std::shared_ptr<const JsonDocument> load(const std::filesystem::path& path,
                                                    std::vector<Diagnostic>& out, const DocumentLimits& limits = {});

    const std::string& file() const { return file_; }
    const JsonNode& root() const { return root_; }
    // 1-based line and column (in bytes) of a byte offset.
    std::pair<int, int> lineColumn(std::uint32_t offset) const;
    Diagnostic diagnostic(std::uint32_t offset, std::string path, std::string message) const;

private:
    std::string file_;
    std::vector<std::uint32_t> lineStarts_;
    JsonNode root_;
};

// JSON pointer steps: "/objects" + "/3".
std::string jsonPath(const std::string& base, std::string_view key);
std::string jsonPath(const std::string& base, std::size_t index);

}  // namespace mb
