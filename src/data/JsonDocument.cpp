/*
 * Turns JSON text into a JsonNode tree in which values and keys carry their byte offset, and turns
 * offsets back into lines and columns for messages. JsonDocument::load reads a file and hands its
 * text to parse, which runs the library's event parser over it. TrackingIterator publishes the
 * read position into TreeBuilder, which uses it at each event to work out where the token began.
 * The builder stops the parse by returning false from an event and leaves the error and its place
 * for parse to report. Duplicate keys don't stop it: they are collected and named in a second walk
 * once the tree is complete.
 */
#include "data/JsonDocument.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/FileText.h"
#include "platform/Printable.h"

namespace mb {

std::string Diagnostic::toString() const {
    std::string s = file;
    if (line > 0) {
        s += ':';
        s += std::to_string(line);
        if (column > 0) {
            s += ':';
            s += std::to_string(column);
        }
    }
    s += ": ";
    if (!path.empty()) s += path + ": ";
    return s + (warning ? "warning: " : "") + message;
}

// A linear scan in document order, so the first of two equal keys wins. The pointer leads into
// this node's members and lasts only as long as they do.
const JsonNode* JsonNode::find(std::string_view key) const {
    for (const JsonMember& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

namespace {

// Integers are printed exactly, other numbers with six significant digits: 0.12345678 becomes
// 0.123457.
std::string numberText(const JsonNode& n) {
    if (n.type == JsonNode::Type::Int) return std::to_string(n.integer);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", n.number);
    return buf;
}

// Keeps messages short: a text over 60 bytes is cut to 57 and three dots, which makes 60 again.
std::string shortText(const std::string& s) { return s.size() > 60 ? s.substr(0, 57) + "..." : s; }

}  // namespace

std::string JsonNode::describe() const {
    switch (type) {
        case Type::Null: return "null";
        case Type::Bool: return boolean ? "true" : "false";
        case Type::Int:
        case Type::Float: return "number " + numberText(*this);
        case Type::String: return "string \"" + shortText(text) + "\"";
        case Type::Array: {
            if (items.empty()) return "an empty list";
            // Short lists of plain values are shown as written: [0, "y", 0].
            bool plain = items.size() <= 4;
            std::string shown;
            for (const JsonNode& item : items) {
                if (!plain) break;
                if (!shown.empty()) shown += ", ";
                switch (item.type) {
                    case Type::Null: shown += "null"; break;
                    case Type::Bool: shown += item.boolean ? "true" : "false"; break;
                    case Type::Int:
                    case Type::Float: shown += numberText(item); break;
                    case Type::String:
                        shown += '"';
                        shown += shortText(item.text);
                        shown += '"';
                        break;
                    default: plain = false;
                }
            }
            // Four long texts can pass the item limit and still be too wide for a message; then,
            // as for nested lists, only the number of items is given.
            if (plain && shown.size() < 60) return "[" + shown + "]";
            return "a list of " + std::to_string(items.size());
        }
        case Type::Object: return "an object";
    }
    return "?";
}

// A key may itself hold the step separator, so '/' is written as ~1 and the escape sign '~' as ~0:
// the key "a/b~c" adds "/a~1b~0c". Going character by character keeps an inserted '~' from being
// escaped again.
std::string jsonPath(const std::string& base, std::string_view key) {
    std::string s = base + "/";
    for (char c : key) {
        if (c == '~') s += "~0";
        else if (c == '/') s += "~1";
        else s += c;
    }
    return s;
}

std::string jsonPath(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

namespace {

// An input iterator over the text that publishes how far the parser has read, so that each
// event knows where its token ended.
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The cursor belongs to the TreeBuilder, and copies of the iterator share it. The end iterator
    // passes nullptr because it is never advanced.
    TrackingIterator(const char* p, const char** cursor) : p_(p), cursor_(cursor) {}
    char operator*() const { return *p_; }
    TrackingIterator& operator++() {
        ++p_;
        if (cursor_) *cursor_ = p_;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    // Only positions are compared, so the end iterator equals one that has a cursor.
    bool operator==(const TrackingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const TrackingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_;
    const char** cursor_;
};

// A parse error in our own words: what was expected where, and an excerpt of what was found
// (a token can be a megabyte long).
std::string parseErrorText(const nlohmann::json::exception& ex, std::string_view token, bool atEnd) {
    std::string found = token.empty() ? std::string("nothing") : quotedText(token, 40);
    // 406 is the library's id for a number outside the range of a double.
    if (ex.id == 406) return "the number " + found + " is too large";
    // From here on the cases are told apart by the wording of the library's message. If that
    // wording changes, the texts below fall back to the general one at the end.
    std::string what = ex.what();
    if (what.find("invalid string") != std::string::npos || what.find("invalid literal") != std::string::npos) {
        if (!token.empty() && token.front() == '"') {
            if (atEnd) return "the text " + found + " is not closed with a double quote";
            return "the text " + found +
                   " holds a character that must be escaped, an unknown escape or bad UTF-8";
        }
        if (what.find("invalid number") != std::string::npos)
            return "expected a number, found " + found;
    }
    if (atEnd && what.find("unexpected end of input") != std::string::npos)
        return "the document ends before its lists and objects are closed";
    // "syntax error while parsing object key - ..."
    struct Context {
        const char* library;
        const char* expected;
    };
    // The first match is used, so the longer phrases must stand before "parsing object", which is
    // contained in both of them.
    static const Context contexts[] = {
        {"parsing object key", "a key in double quotes"},
        {"parsing object separator", "':' after the key"},
        {"parsing object", "',' or '}'"},
        {"parsing array", "',' or ']'"},
        {"parsing value", "a value (an object, a list, a text, a number, true, false or null)"},
    };
    for (const Context& c : contexts)
        if (what.find(c.library) != std::string::npos) {
            // This is for content after a finished document. "unexpected end of input" contains
            // the same words, so the test for a document that ends early has to come first.
            if (std::string_view(c.library) == "parsing value" && what.find("end of input") != std::string::npos &&
                what.find("expected end of input") != std::string::npos)
                return "expected the end of the document after its value, found " + found;
            return std::string("expected ") + c.expected + ", found " + found;
        }
    return "not valid JSON at " + found;
}

// Builds the node tree from the parser's events. A token has been read completely when its
// event arrives (a number one character further), so a value starts at the first character
// after the previous token that is not white space, ',' or ':'.
class TreeBuilder {
public:
    // Also bounds the recursion of findKeys, which goes one call deeper per nested list or object.
    static constexpr std::size_t kMaxDepth = 200;

    // Offsets count from the start of the text, so they include a byte order mark, while reading
    // begins after it. The builder keeps pointers into text and a reference to root; both must
    // outlive it.
    TreeBuilder(const std::string& text, std::size_t start, JsonNode& root, std::size_t maxValues)
        : begin_(text.data()), end_(text.data() + text.size()), start_(start), cursor_(begin_ + start),
          previousEnd_(begin_ + start), root_(root), maxValues_(maxValues) {}

    // The iterator writes through this address during the parse, so the builder must stay where it
    // is until the parse ends.
    const char** cursor() { return &cursor_; }

    bool null() { return place(JsonNode::Type::Null) != nullptr; }
    bool boolean(bool b) {
        JsonNode* n = place(JsonNode::Type::Bool);
        if (n) n->boolean = b;
        return n;
    }
    bool number_integer(std::int64_t i) {
        JsonNode* n = place(JsonNode::Type::Int);
        if (!n) return false;
        n->integer = i;
        // Filled for integers as well, so that code such as isFloat can read number for either
        // type. Beyond 2^53 the double is rounded.
        n->number = static_cast<double>(i);
        return true;
    }
    // The library reports integers without a minus sign here. Up to 9223372036854775807 they
    // become Int; a larger one is kept as Float, with the precision of a double.
    bool number_unsigned(std::uint64_t u) {
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return number_integer(static_cast<std::int64_t>(u));
        return number_float(static_cast<double>(u), {});
    }
    bool number_float(double d, const std::string&) {
        JsonNode* n = place(JsonNode::Type::Float);
        if (n) n->number = d;
        return n;
    }
    bool string(std::string& s) {
        JsonNode* n = place(JsonNode::Type::String);
        if (n) n->text = std::move(s);
        return n;
    }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(JsonNode::Type::Object); }
    bool key(std::string& k) {
        std::uint32_t at = tokenStart();
        Open& top = stack_.back();
        std::vector<JsonMember>& members = top.node->members;
        // Tested before the key is added, or it would match itself. A repeated key is still
        // stored, so the tree holds both members.
        if (isDuplicate(top, k)) duplicates_.push_back(at);
        // The value stays Null until the next event, where place() fills the last member.
        members.push_back(JsonMember{std::move(k), at, {}});
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JsonNode::Type::Array); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) {
        // `position` counts the characters read, up to the end of the offending token; its start
        // is the first character after the last good token (unless the fault is a separator).
        std::size_t last = start_ + (position > 0 ? position - 1 : 0);
        // Skipping separators would step over a separator that is itself the fault, so the result
        // is held to the last character read. In [1,,2] the skip lands on the 2 at byte 4, but
        // four characters were read, so the error is placed at byte 3, the second comma.
        errorAt_ = std::min<std::size_t>(skipSeparators(previousEnd_) - begin_, last);
        // At the end of the input the library counts the failed read as one more character, hence
        // the limit to the text's length.
        std::size_t tokenEnd = std::min<std::size_t>(start_ + position, static_cast<std::size_t>(end_ - begin_));
        std::string_view token(begin_ + errorAt_, tokenEnd > errorAt_ ? tokenEnd - errorAt_ : 0);
        error_ = "syntax error: " + parseErrorText(ex, token, tokenEnd >= static_cast<std::size_t>(end_ - begin_));
        return false;
    }

    std::size_t errorAt() const { return errorAt_; }
    // Where keys given a second time in their object start.
    const std::vector<std::uint32_t>& duplicates() const { return duplicates_; }
    const std::string& error() const { return error_; }

private:
    // Commas and colons can be passed over like white space because the parser itself checks that
    // they stand where they belong.
    const char* skipSeparators(const char* p) const {
        while (p < end_ && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ',' || *p == ':')) ++p;
        return p;
    }
    // Call this once per key or value, as it moves previousEnd_ on. In {"a": 5} the key ends at
    // byte 4, and skipping the colon and the space puts the value at byte 6. The one character
    // read past a number is a separator, white space or a closing bracket, so no value's start is
    // lost.
    std::uint32_t tokenStart() {
        const char* p = skipSeparators(previousEnd_);
        previousEnd_ = cursor_;
        return static_cast<std::uint32_t>(p - begin_);
    }
    struct Open {
        // Stays valid while the entry is on the stack: a parent's list grows only after its open
        // child has closed, so the node isn't moved.
        JsonNode* node;
        std::unique_ptr<std::unordered_set<std::string>> keys;  // made once the object has a few keys
    };

    // Compares with the earlier keys of the object: a scan while it has a few, a hash set after.
    static bool isDuplicate(Open& top, const std::string& key) {
        static constexpr std::size_t kScanned = 8;
        const std::vector<JsonMember>& members = top.node->members;
        if (!top.keys) {
            for (const JsonMember& m : members)
                if (m.key == key) return true;
            // With fewer than seven earlier keys the scan was enough. At the eighth key the set is
            // built from the seven before it, and the insert below adds the new one; from then on
            // each key costs one lookup instead of a scan.
            if (members.size() + 1 < kScanned) return false;
            top.keys = std::make_unique<std::unordered_set<std::string>>();
            for (const JsonMember& m : members) top.keys->insert(m.key);
        }
        return !top.keys->insert(key).second;
    }

    JsonNode* place(JsonNode::Type type) {
        std::uint32_t at = tokenStart();
        // Lists and objects count as values too, keys don't. The check comes before the node is
        // made, so a refused document stops growing at the limit.
        if (++values_ > maxValues_) {
            errorAt_ = at;
            error_ = "the document holds more than " + std::to_string(maxValues_) +
                     " values (numbers, texts, lists and objects); it is refused";
            return nullptr;
        }
        JsonNode* n = &root_;
        if (!stack_.empty()) {
            JsonNode* top = stack_.back().node;
            if (top->type == JsonNode::Type::Array) {
                // Growing the list may move earlier items, but those are already closed and
                // nothing on the stack points to them.
                top->items.emplace_back();
                n = &top->items.back();
            } else {
                n = &top->members.back().value;
            }
        }
        n->type = type;
        n->offset = at;
        return n;
    }
    bool open(JsonNode::Type type) {
        JsonNode* n = place(type);
        if (!n) return false;
        // The outermost list or object is opened with an empty stack, so 200 levels pass and the
        // 201st is refused.
        if (stack_.size() >= kMaxDepth) {
            errorAt_ = n->offset;
            error_ = "lists and objects are nested more than " + std::to_string(kMaxDepth) + " deep";
            return false;
        }
        stack_.push_back(Open{n, nullptr});
        return true;
    }
    bool close() {
        stack_.pop_back();
        // The start was recorded on opening; only the end moves, past the closing bracket, so that
        // the next token is searched for after it.
        previousEnd_ = cursor_;
        return true;
    }

    const char* begin_;
    const char* end_;
    std::size_t start_;
    const char* cursor_;
    const char* previousEnd_;
    JsonNode& root_;
    std::size_t maxValues_;
    std::size_t values_ = 0;
    std::vector<Open> stack_;
    std::size_t errorAt_ = 0;
    std::string error_;
    std::vector<std::uint32_t> duplicates_;
};

// The keys that start at one of `offsets`, with their paths, in one walk of the tree (to name
// the keys given twice).
void findKeys(const JsonNode& n, const std::unordered_set<std::uint32_t>& offsets, const std::string& path,
              std::unordered_map<std::uint32_t, std::pair<std::string, const JsonMember*>>& found) {
    // Keys are matched by offset rather than by text, since a repeated key has the same text and
    // path as the first one.
    if (n.type != JsonNode::Type::Object && n.type != JsonNode::Type::Array) return;
    for (const JsonMember& m : n.members) {
        std::string here = jsonPath(path, m.key);
        if (offsets.count(m.keyOffset)) found[m.keyOffset] = {here, &m};
        findKeys(m.value, offsets, here, found);
    }
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        const JsonNode& item = n.items[i];
        // Plain items can't hold keys, so no path text is built for them; this matters for long
        // lists of numbers.
        if (item.type == JsonNode::Type::Object || item.type == JsonNode::Type::Array)
            findKeys(item, offsets, jsonPath(path, i), found);
    }
}

}  // namespace

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string file, std::string text,
                                                        std::vector<Diagnostic>& out, const DocumentLimits& limits) {
    auto doc = std::make_shared<JsonDocument>();
    doc->file_ = std::move(file);
    const std::string& t = text;
    // Offsets are stored in 32 bits, so this cap holds even when the caller's limit is higher.
    std::uint64_t maxBytes = std::min<std::uint64_t>(limits.maxBytes, std::numeric_limits<std::uint32_t>::max());
    if (t.size() > maxBytes) {
        out.push_back(Diagnostic{doc->file_, 0, 0, "",
                                 "the document is " + std::to_string(t.size()) + " bytes, more than the limit of " +
                                     std::to_string(maxBytes)});
        return nullptr;
    }
    doc->lineStarts_.push_back(0);
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\n') doc->lineStarts_.push_back(static_cast<std::uint32_t>(i + 1));

    std::size_t start = t.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte order mark
    TreeBuilder builder(t, start, doc->root_, limits.maxValues);
    TrackingIterator first(t.data() + start, builder.cursor());
    TrackingIterator last(t.data() + t.size(), nullptr);
    if (!nlohmann::json::sax_parse(first, last, &builder)) {
        // An error at the end of the text points just past its last character, which lineColumn
        // accepts.
        std::uint32_t at = static_cast<std::uint32_t>(std::min(builder.errorAt(), t.size()));
        out.push_back(doc->diagnostic(at, "", builder.error().empty() ? "not valid JSON" : builder.error()));
        return nullptr;
    }
    if (!builder.duplicates().empty()) {
        // Done only when there are duplicates, so an ordinary document is spared the second walk.
        // The loop below follows the builder's list, which keeps the reports in document order.
        std::unordered_set<std::uint32_t> offsets(builder.duplicates().begin(), builder.duplicates().end());
        std::unordered_map<std::uint32_t, std::pair<std::string, const JsonMember*>> found;
        findKeys(doc->root_, offsets, "", found);
        for (std::uint32_t at : builder.duplicates()) {
            auto it = found.find(at);
            std::string path = it == found.end() ? std::string() : it->second.first;
            std::string key = it == found.end() ? std::string() : it->second.second->key;
            out.push_back(doc->diagnostic(at, path, "the key " + quotedText(key) + " is given twice"));
        }
    }
    return doc;
}

std::shared_ptr<const JsonDocument> JsonDocument::load(const std::filesystem::path& path,
                                                       std::vector<Diagnostic>& out, const DocumentLimits& limits) {
    std::string text, why;
    // The reason in why completes the sentence "it ...", and no line is given because nothing was
    // parsed.
    if (!readFileText(path, limits.maxBytes, text, why)) {
        out.push_back(Diagnostic{path.string(), 0, 0, "", "can't be read: it " + why});
        return nullptr;
    }
    return parse(path.string(), std::move(text), out, limits);
}

std::pair<int, int> JsonDocument::lineColumn(std::uint32_t offset) const {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    std::size_t line = static_cast<std::size_t>(it - lineStarts_.begin());  // 1-based
    std::uint32_t lineStart = lineStarts_[line - 1];
    return {static_cast<int>(line), static_cast<int>(offset - lineStart + 1)};
}

Diagnostic JsonDocument::diagnostic(std::uint32_t offset, std::string path, std::string message) const {
    auto [line, column] = lineColumn(offset);
    // Keys, ids and texts of the document end up in paths and messages: nothing of them may
    // reach a terminal raw.
    return Diagnostic{file_, line, column, escapeControls(path), escapeControls(message)};
}

}  // namespace mb
