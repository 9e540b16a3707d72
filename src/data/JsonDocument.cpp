#include "data/JsonDocument.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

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
    return s + message;
}

const JsonNode* JsonNode::find(std::string_view key) const {
    for (const JsonMember& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

namespace {

std::string numberText(const JsonNode& n) {
    if (n.type == JsonNode::Type::Int) return std::to_string(n.integer);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", n.number);
    return buf;
}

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
            if (plain && shown.size() < 60) return "[" + shown + "]";
            return "a list of " + std::to_string(items.size());
        }
        case Type::Object: return "an object";
    }
    return "?";
}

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
    bool operator==(const TrackingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const TrackingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_;
    const char** cursor_;
};

// Builds the node tree from the parser's events. A token has been read completely when its
// event arrives (a number one character further), so a value starts at the first character
// after the previous token that is not white space, ',' or ':'.
class TreeBuilder {
public:
    static constexpr std::size_t kMaxDepth = 200;

    TreeBuilder(const std::string& text, std::size_t start, JsonNode& root)
        : begin_(text.data()), end_(text.data() + text.size()), start_(start), cursor_(begin_ + start),
          previousEnd_(begin_ + start), root_(root) {}

    const char** cursor() { return &cursor_; }

    bool null() { place(JsonNode::Type::Null); return true; }
    bool boolean(bool b) { place(JsonNode::Type::Bool).boolean = b; return true; }
    bool number_integer(std::int64_t i) {
        JsonNode& n = place(JsonNode::Type::Int);
        n.integer = i;
        n.number = static_cast<double>(i);
        return true;
    }
    bool number_unsigned(std::uint64_t u) {
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return number_integer(static_cast<std::int64_t>(u));
        place(JsonNode::Type::Float).number = static_cast<double>(u);
        return true;
    }
    bool number_float(double d, const std::string&) { place(JsonNode::Type::Float).number = d; return true; }
    bool string(std::string& s) { place(JsonNode::Type::String).text = std::move(s); return true; }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(JsonNode::Type::Object); }
    bool key(std::string& k) {
        std::uint32_t at = tokenStart();
        std::vector<JsonMember>& members = stack_.back()->members;
        for (const JsonMember& m : members)
            if (m.key == k) {
                duplicates_.push_back(at);
                break;
            }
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
        errorAt_ = std::min<std::size_t>(skipSeparators(previousEnd_) - begin_, last);
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        std::size_t col = what.find("column ");
        std::size_t colon = col == std::string::npos ? std::string::npos : what.find(": ", col);
        error_ = colon == std::string::npos ? what : what.substr(colon + 2);
        return false;
    }

    std::size_t errorAt() const { return errorAt_; }
    // Where keys given a second time in their object start.
    const std::vector<std::uint32_t>& duplicates() const { return duplicates_; }
    const std::string& error() const { return error_; }

private:
    const char* skipSeparators(const char* p) const {
        while (p < end_ && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ',' || *p == ':')) ++p;
        return p;
    }
    std::uint32_t tokenStart() {
        const char* p = skipSeparators(previousEnd_);
        previousEnd_ = cursor_;
        return static_cast<std::uint32_t>(p - begin_);
    }
    JsonNode& place(JsonNode::Type type) {
        std::uint32_t at = tokenStart();
        JsonNode* n = &root_;
        if (!stack_.empty()) {
            JsonNode* top = stack_.back();
            if (top->type == JsonNode::Type::Array) {
                top->items.emplace_back();
                n = &top->items.back();
            } else {
                n = &top->members.back().value;
            }
        }
        n->type = type;
        n->offset = at;
        return *n;
    }
    bool open(JsonNode::Type type) {
        JsonNode& n = place(type);
        if (stack_.size() >= kMaxDepth) {
            errorAt_ = n.offset;
            error_ = "lists and objects are nested more than " + std::to_string(kMaxDepth) + " deep";
            return false;
        }
        stack_.push_back(&n);
        return true;
    }
    bool close() {
        stack_.pop_back();
        previousEnd_ = cursor_;
        return true;
    }

    const char* begin_;
    const char* end_;
    std::size_t start_;
    const char* cursor_;
    const char* previousEnd_;
    JsonNode& root_;
    std::vector<JsonNode*> stack_;
    std::size_t errorAt_ = 0;
    std::string error_;
    std::vector<std::uint32_t> duplicates_;
};

// The member whose key starts at `keyOffset`, and its path in `out` (to name a duplicate key).
const JsonMember* findKey(const JsonNode& n, std::uint32_t keyOffset, const std::string& path, std::string& out) {
    for (const JsonMember& m : n.members) {
        std::string here = jsonPath(path, m.key);
        if (m.keyOffset == keyOffset) {
            out = here;
            return &m;
        }
        if (const JsonMember* found = findKey(m.value, keyOffset, here, out)) return found;
    }
    for (std::size_t i = 0; i < n.items.size(); ++i)
        if (const JsonMember* found = findKey(n.items[i], keyOffset, jsonPath(path, i), out)) return found;
    return nullptr;
}

}  // namespace

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string file, std::string text,
                                                        std::vector<Diagnostic>& out) {
    auto doc = std::make_shared<JsonDocument>();
    doc->file_ = std::move(file);
    doc->text_ = std::move(text);
    const std::string& t = doc->text_;
    doc->lineStarts_.push_back(0);
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\n') doc->lineStarts_.push_back(static_cast<std::uint32_t>(i + 1));
    if (t.size() > std::numeric_limits<std::uint32_t>::max()) {
        out.push_back(Diagnostic{doc->file_, 0, 0, "", "the file is too large"});
        return nullptr;
    }

    std::size_t start = t.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte order mark
    TreeBuilder builder(t, start, doc->root_);
    TrackingIterator first(t.data() + start, builder.cursor());
    TrackingIterator last(t.data() + t.size(), nullptr);
    if (!nlohmann::json::sax_parse(first, last, &builder)) {
        std::uint32_t at = static_cast<std::uint32_t>(std::min(builder.errorAt(), t.size()));
        out.push_back(doc->diagnostic(at, "", builder.error().empty() ? "not valid JSON" : builder.error()));
        return nullptr;
    }
    for (std::uint32_t at : builder.duplicates()) {
        std::string path;
        const JsonMember* m = findKey(doc->root_, at, "", path);
        out.push_back(doc->diagnostic(at, path, "the key \"" + (m ? m->key : std::string()) + "\" is given twice"));
    }
    return doc;
}

std::shared_ptr<const JsonDocument> JsonDocument::load(const std::filesystem::path& path,
                                                       std::vector<Diagnostic>& out) {
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        out.push_back(Diagnostic{path.string(), 0, 0, "", "can't be read (missing or not a file)"});
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(path.string(), ss.str(), out);
}

std::pair<int, int> JsonDocument::lineColumn(std::uint32_t offset) const {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    std::size_t line = static_cast<std::size_t>(it - lineStarts_.begin());  // 1-based
    std::uint32_t lineStart = lineStarts_[line - 1];
    return {static_cast<int>(line), static_cast<int>(offset - lineStart + 1)};
}

Diagnostic JsonDocument::diagnostic(std::uint32_t offset, std::string path, std::string message) const {
    auto [line, column] = lineColumn(offset);
    return Diagnostic{file_, line, column, std::move(path), std::move(message)};
}

}  // namespace mb
