/*
 * Turns the JSON text of an input map into an InputMap, gathering errors rather than stopping at
 * the first bad entry. loadInputMap fetches the text and parseInputMap parses it, then runs one
 * Reader over the sections. The Reader appends to the caller's error list and fills a local map,
 * which replaces the caller's only if the list has not grown. The order of the sections matters,
 * since button and stick sources are parsed against the map as filled so far.
 */
#include "engine/input/InputMapFile.h"

#include <algorithm>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/FileText.h"

namespace mb {

namespace {

using nlohmann::json;

const char* typeOf(const json& j) { return j.type_name(); }

// Keeps top-level keys free of a leading dot: an empty path and "deadZone" give "deadZone", while
// "touch[0]" and "radius" give "touch[0].radius".
std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Checks the parsed document piece by piece and records each fault with its JSON path. It holds a
// reference to the caller's error list, which must outlive it. The section methods return nothing:
// whether the document is good shows only in the length of that list.
class Reader {
public:
    Reader(std::string origin, std::vector<std::string>& errors)
        : origin_(std::move(origin)), errors_(errors) {}

    void fail(const std::string& path, const std::string& what) {
        errors_.push_back(origin_ + ": " + path + ": " + what);
    }
    // The value is printed only when it is a primitive, so a misplaced list does not spill its
    // content into the message: 5 gives "found number 5", a list just "found array".
    void expected(const std::string& path, const char* what, const json& found) {
        fail(path, std::string("expected ") + what + ", found " + typeOf(found) +
                       (found.is_primitive() ? " " + found.dump() : std::string()));
    }
    // Reports members of `obj` not named in `known`.
    void onlyKnown(const json& obj, const std::string& path, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) fail(join(path, it.key()), "unknown entry");
        }
    }
    // An absent key counts as success and leaves `out` at its default. False means a wrong type
    // that is already reported, so a caller can chain a range check with && and not report the
    // same value twice.
    bool number(const json& obj, const char* key, const std::string& path, float& out) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_number()) {
            expected(join(path, key), "a number", v);
            return false;
        }
        out = v.get<float>();
        return true;
    }
    bool boolean(const json& obj, const char* key, const std::string& path, bool& out) {
        if (!obj.contains(key)) return true;
        const json& v = obj[key];
        if (!v.is_boolean()) {
            expected(join(path, key), "true or false", v);
            return false;
        }
        out = v.get<bool>();
        return true;
    }

    void touch(const json& list, InputMap& map) {
        if (!list.is_array()) return expected("touch", "a list of touch controls", list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            std::string path = "touch[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                expected(path, "an object", e);
                continue;
            }
            onlyKnown(e, path, {"name", "kind", "rect", "radius", "label"});
            TouchControl c;
            if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
                fail(path + ".name", "expected a name");
            } else {
                c.name = e["name"].get<std::string>();
                // The control being read joins the map only at the end of the loop, so a hit here
                // is an earlier entry and not itself.
                if (map.touchIndex(c.name) >= 0) fail(path + ".name", "\"" + c.name + "\" is used twice");
            }
            // A missing kind means a button. A kind that is not a text is turned into its JSON
            // text, so that it falls through to the error below and is shown there.
            std::string kind = "button";
            if (e.contains("kind")) {
                if (e["kind"].is_string()) kind = e["kind"].get<std::string>();
                else kind = e["kind"].dump();
            }
            if (kind == "button") c.kind = TouchControl::Kind::Button;
            else if (kind == "stick") c.kind = TouchControl::Kind::Stick;
            else if (kind == "drag") c.kind = TouchControl::Kind::Drag;
            else fail(path + ".kind", "expected button, stick or drag, found \"" + kind + "\"");
            // A missing rect becomes a JSON null, which is no array, so missing and misshapen
            // rectangles share one message.
            const json rect = e.value("rect", json());
            if (!rect.is_array() || rect.size() != 4 ||
                !std::all_of(rect.begin(), rect.end(), [](const json& v) { return v.is_number(); })) {
                fail(path + ".rect", "expected [x, y, width, height] in fractions of the screen");
            } else {
                c.x = rect[0].get<float>();
                c.y = rect[1].get<float>();
                c.width = rect[2].get<float>();
                c.height = rect[3].get<float>();
                // The far edges get a little room for rounding when position and size are added: x
                // 0.8 with width 0.2005 passes, width 0.21 does not. The near edges get none.
                if (c.width <= 0 || c.height <= 0 || c.x < 0 || c.y < 0 || c.x + c.width > 1.001f ||
                    c.y + c.height > 1.001f)
                    fail(path + ".rect", "the rectangle must have a size and lie on the screen (0..1)");
            }
            if (number(e, "radius", path, c.radius) && c.radius <= 0.0f)
                fail(path + ".radius", "expected a radius above 0");
            if (e.contains("label")) {
                if (e["label"].is_string()) c.label = e["label"].get<std::string>();
                else expected(path + ".label", "a text", e["label"]);
            }
            // The control is added even when a part of it was faulty, so that bindings which name
            // it can still find it. This does no harm, as parseInputMap drops the whole map once
            // an error is recorded.
            map.touch.push_back(std::move(c));
        }
    }

    // Parses one button source and writes `out` only on success. The map is needed because a
    // source may name a touch control. The parser's own error text is reported under this entry's
    // path.
    bool button(const json& v, const std::string& path, const InputMap& map, ButtonSource& out) {
        if (!v.is_string()) {
            expected(path, "a text like \"key:space\"", v);
            return false;
        }
        std::string error;
        auto s = parseButtonSource(v.get<std::string>(), map, error);
        if (!s) {
            fail(path, error);
            return false;
        }
        out = *s;
        return true;
    }

    void actions(const json& obj, InputMap& map) {
        if (!obj.is_object()) return expected("actions", "an object of actions", obj);
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            std::string path = "actions." + it.key();
            auto action = actionFromName(it.key());
            if (!action) {
                std::string names;
                // Lists the valid names for the message, which relies on the Action values running
                // from 0 to kActionCount - 1.
                for (int a = 0; a < kActionCount; ++a) names += (a ? ", " : "") + std::string(actionName(static_cast<Action>(a)));
                fail(path, "unknown action (" + names + ")");
                continue;
            }
            if (!it->is_array()) {
                expected(path, "a list of bindings", *it);
                continue;
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                ButtonSource s;
                // A bad binding is reported and left out while the loop goes on, so one run shows
                // the faults of the whole list.
                if (button((*it)[i], path + "[" + std::to_string(i) + "]", map, s))
                    map[*action].push_back(s);
            }
        }
    }

    // Builds one source of an axis, from a stick or from four buttons, and appends it to the
    // binding only when every part was good. The checks go on after a fault, with `ok` remembering
    // that there was one.
    void axisSource(const json& e, const std::string& path, InputMap& map, AxisBinding& binding) {
        if (!e.is_object()) return expected(path, "an object", e);
        onlyKnown(e, path, {"left", "right", "down", "up", "stick", "scale", "invertY", "perSecond"});
        AxisSource s;
        bool ok = true;
        if (e.contains("stick")) {
            if (e.contains("left") || e.contains("right") || e.contains("down") || e.contains("up")) {
                fail(path, "a source is either a stick or four buttons, not both");
                ok = false;
            }
            if (!e["stick"].is_string()) {
                expected(path + ".stick", "a text like \"pad:leftstick\"", e["stick"]);
                ok = false;
            } else {
                std::string error;
                auto parsed = parseStickSource(e["stick"].get<std::string>(), map, error);
                // This replaces the whole source, including scale, invertY and perSecond. Those
                // are therefore read further down; read earlier, the entry's own values would be
                // overwritten here.
                if (parsed) s = *parsed;
                else {
                    fail(path + ".stick", error);
                    ok = false;
                }
            }
        } else {
            s.kind = AxisSource::Kind::Buttons;
            // The button form needs all four directions, and each missing one is reported under
            // its own key. An entry with neither a stick nor any direction thus gives four errors.
            for (auto [key, slot] : {std::pair{"left", &s.left}, std::pair{"right", &s.right},
                                     std::pair{"down", &s.down}, std::pair{"up", &s.up}}) {
                if (!e.contains(key)) {
                    fail(path + "." + key, "missing (a source needs \"stick\" or left, right, down and up)");
                    ok = false;
                } else {
                    // The call stands left of && so that it runs even after an earlier fault. The
                    // other way round, the first bad button would hide the rest. The three
                    // settings below follow the same pattern.
                    ok = button(e[key], path + "." + key, map, *slot) && ok;
                }
            }
        }
        ok = number(e, "scale", path, s.scale) && ok;
        ok = boolean(e, "invertY", path, s.invertY) && ok;
        ok = boolean(e, "perSecond", path, s.perSecond) && ok;
        if (ok) binding.sources.push_back(s);
    }

    void axes(const json& obj, InputMap& map) {
        if (!obj.is_object()) return expected("axes", "an object of axes", obj);
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            std::string path = "axes." + it.key();
            auto axis = axisFromName(it.key());
            if (!axis) {
                fail(path, "unknown axis (move, look)");
                continue;
            }
            if (!it->is_object()) {
                expected(path, "an object with \"sources\"", *it);
                continue;
            }
            onlyKnown(*it, path, {"clamp", "sources"});
            // A reference into the map, so the clamp and the sources read below land in it
            // directly.
            AxisBinding& binding = map[*axis];
            // The result can be ignored: a wrong type is already in the error list, and an absent
            // key keeps the binding's default.
            boolean(*it, "clamp", path, binding.clampToUnit);
            // An axis without "sources" is accepted and gets none from this document; only a value
            // that is not a list is an error.
            const json sources = it->value("sources", json::array());
            if (!sources.is_array()) {
                expected(path + ".sources", "a list", sources);
                continue;
            }
            for (std::size_t i = 0; i < sources.size(); ++i)
                axisSource(sources[i], path + ".sources[" + std::to_string(i) + "]", map, binding);
        }
    }

private:
    std::string origin_;
    std::vector<std::string>& errors_;
};

}  // namespace

bool parseInputMap(const std::string& text, const std::string& origin, InputMap& out,
                   std::vector<std::string>& errors) {
    // The list may already hold errors from elsewhere, so success is judged by growth: with 2
    // entries at the start, the document is good only if there are still 2 at the end.
    std::size_t before = errors.size();
    json doc;
    // The parser throws on bad text. Nothing can be read from such a document, so this is the one
    // error reported for it.
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number too large (out_of_range)
        errors.push_back(origin + ": " + e.what());
        return false;
    }
    Reader r(origin, errors);
    if (!doc.is_object()) {
        r.expected("(document)", "an object", doc);
        return false;
    }
    r.onlyKnown(doc, "", {"deadZone", "touchControls", "touch", "actions", "axes"});
    InputMap map;
    if (doc.contains("touchControls")) {
        const json& v = doc["touchControls"];
        // A value that is not a text matches none of the three words and ends in the last branch,
        // which shows what was found. Without the key the map's default stays.
        std::string shown = v.is_string() ? v.get<std::string>() : std::string();
        if (shown == "auto") map.touchDisplay = TouchDisplay::Auto;
        else if (shown == "always") map.touchDisplay = TouchDisplay::Always;
        else if (shown == "never") map.touchDisplay = TouchDisplay::Never;
        else r.expected("touchControls", "\"auto\", \"always\" or \"never\"", v);
    }
    // The range check is skipped when the type was wrong. 0 is allowed and 1 is not.
    if (r.number(doc, "deadZone", "", map.deadZone) && (map.deadZone < 0.0f || map.deadZone >= 1.0f))
        r.fail("deadZone", "expected a number from 0 up to (not including) 1");
    // Touch controls first: bindings refer to them by name.
    if (doc.contains("touch")) r.touch(doc["touch"], map);
    if (doc.contains("actions")) r.actions(doc["actions"], map);
    if (doc.contains("axes")) r.axes(doc["axes"], map);
    if (errors.size() != before) return false;
    // The only write to `out`: on every failing path above, the caller keeps the map it had.
    out = std::move(map);
    return true;
}

// Reads the file with a limit of 1 << 20 = 1048576 bytes and parses it with the path as origin, so
// that the errors name the file. On failure `out` is left as it was.
bool loadInputMap(const std::string& path, InputMap& out, std::vector<std::string>& errors) {
    // Through the one reader of user files: a FIFO, a device or an endless file is refused.
    constexpr std::uint64_t kMaxInputMapBytes = 1 << 20;
    std::string text, why;
    if (!readFileText(path, kMaxInputMapBytes, text, why)) {
        errors.push_back(path + ": cannot be read: it " + why);
        return false;
    }
    return parseInputMap(text, path, out, errors);
}

}  // namespace mb
