// The planner's second pass: every field value converted to its field's type, assets and level
// statements looked up.
#include "data/Planner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "data/JsonValues.h"
#include "data/LevelFiles.h"
#include "data/NameHint.h"
#include "platform/Assets.h"
#include "platform/Printable.h"

namespace mb::planner {

// Turns the raw JSON nodes kept by the first pass into typed values and stores them in the plan's
// components. convertFields drives the work, and convert chooses a reader by the field's type,
// calling itself for list items and handing links, bindings, assets and level statements to their
// own methods. The readers return no success flag to convertFields, which compares errors_ before
// and after each field instead. All objects, ids and overrides have to be in place first, since a
// link may name an object that comes later in the document.
void Planner::convertFields() {
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) {
        PlanObject& o = plan_.objects[i];
        for (std::size_t k = 0; k < o.components.size(); ++k) {
            PlanComponent& pc = o.components[k];
            RawComponent& rc = raw_[i].components[k];
            // Fields are sorted into the order of allFields, so the plan and its messages don't
            // depend on the order in which the document or an override wrote them.
            std::vector<const FieldInfo*> order = pc.type->allFields();
            auto rank = [&](const FieldInfo* f) {
                return std::find(order.begin(), order.end(), f) - order.begin();
            };
            std::sort(rc.fields.begin(), rc.fields.end(),
                      [&](const RawField& a, const RawField& b) { return rank(a.info) < rank(b.info); });
            for (const RawField& f : rc.fields) {
                PlanField out;
                out.info = f.info;
                std::size_t before = errors_;
                Context ctx{f, *pc.type};
                convert(*f.node, f.info->type, ctx, f.path, out.value, out.hasLinks);
                // A field with an error is left out of the plan and marks its component bad, but
                // the remaining fields are still converted so that their errors show in the same
                // run.
                if (errors_ != before) rc.bad = true;
                else pc.fields.push_back(std::move(out));
            }
        }
    }
}

// Reports against the document the field came from, which may be a prefab and not the one being
// planned, and puts "Type.field: " before the message.
void Planner::fail(const Context& c, const JsonNode& n, const std::string& path, const std::string& message) {
    error(*c.field.doc, n.offset, path, c.what() + ": " + message);
}

void Planner::expected(const Context& c, const JsonNode& n, const std::string& path, const std::string& what) {
    fail(c, n, path, "expected " + what + ", found " + n.describe());
}

// On failure the value is not usable, and the error count is the only sign of it. links is only
// ever set to true, never cleared, so one link anywhere in a list marks the whole field.
void Planner::convert(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanValue& out,
             bool& links) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (n.type != Type::Bool) return expected(c, n, path, "true or false");
            out.value = FieldValue(n.boolean);
            return;
        case FieldKind::Int:
            // The range is tested on the parsed integer before the cast, so 2147483648 is an error
            // and does not wrap to a negative value.
            if (n.type != Type::Int || n.integer < std::numeric_limits<std::int32_t>::min() ||
                n.integer > std::numeric_limits<std::int32_t>::max())
                return expected(c, n, path, "an int");
            out.value = FieldValue(static_cast<std::int32_t>(n.integer));
            return;
        case FieldKind::Float:
            if (!isFloat(n)) return expected(c, n, path, "a float");
            out.value = FieldValue(static_cast<float>(n.number));
            return;
        case FieldKind::String:
            if (n.type != Type::String)
                return expected(c, n, path, type.choices.empty() ? "a string" : "one of " + joinNames(type.choices, 40));
            // An empty list of choices means that any string will do. Otherwise the text must
            // match a choice exactly, and the message lists up to 40 of them.
            if (!type.choices.empty() &&
                std::find(type.choices.begin(), type.choices.end(), n.text) == type.choices.end())
                return fail(c, n, path, "expected one of " + joinNames(type.choices, 40) + ", found " + n.describe() +
                                            didYouMean(n.text, type.choices));
            out.value = FieldValue(n.text);
            return;
        case FieldKind::Vec3: {
            Vec3 v;
            if (!mb::readVec3(n, v)) return expected(c, n, path, type.describe());
            out.value = FieldValue(v);
            return;
        }
        case FieldKind::Color: {
            Color col;
            if (!mb::readColor(n, col))
                return expected(c, n, path, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"");
            out.value = FieldValue(col);
            return;
        }
        case FieldKind::Object:
        case FieldKind::Component: {
            PlanLink link;
            // A null link also counts as resolved, so the field is marked as having links even
            // when it points to nothing.
            if (resolveLink(n, type, c, path, link)) {
                out.value = link;
                links = true;
            }
            return;
        }
        // Each asset kind passes a matching pair of Assets methods: one finds an asset by name,
        // the other lists the names for the message.
        case FieldKind::AudioClip: return asset(n, c, path, "audio clip", out, &Assets::clip, &Assets::clipNames);
        case FieldKind::Material:
            return asset(n, c, path, "material", out, &Assets::material, &Assets::materialNames);
        case FieldKind::Texture: return asset(n, c, path, "texture", out, &Assets::texture, &Assets::textureNames);
        case FieldKind::Binding: {
            PlanBinding b;
            if (resolveBinding(n, c, path, b)) {
                out.value = std::move(b);
                links = true;
            }
            return;
        }
        case FieldKind::List: {
            // An object with "fromLevels" stands for the whole list. Any other object falls
            // through to the error on the next line.
            if (n.type == Type::Object && n.find("fromLevels")) return fromLevels(n, type, c, path, out);
            if (n.type != Type::Array) return expected(c, n, path, type.describe());
            // The list gets its full size first, so each item keeps its position. A bad item does
            // not stop the loop, so all faulty items are reported, and the errors then make
            // convertFields drop the whole list.
            std::vector<PlanValue> items(n.items.size());
            for (std::size_t i = 0; i < n.items.size(); ++i)
                convert(n.items[i], *type.element, c, jsonPath(path, i), items[i], links);
            out.value = std::move(items);
            return;
        }
    }
}

// Builds the list from the level files instead of from items in the document. The caller has
// already found the "fromLevels" key, so the lookup below has a result.
void Planner::fromLevels(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanValue& out) {
    checkKeys(*c.field.doc, n, path, {"fromLevels"}, "a list taken from the level files");
    const JsonNode& what = *n.find("fromLevels");
    std::string wpath = jsonPath(path, "fromLevels");
    if (what.type != Type::String || what.text != "statement")
        return fail(c, what, wpath, "expected \"statement\" (what to take from each level file), found " + what.describe());
    // A list with fixed choices is refused too, because the statements are copied without being
    // compared with any choices.
    if (type.element->kind != FieldKind::String || !type.element->choices.empty())
        return fail(c, n, path, "only a list of strings can take the levels' statements");
    int count = settings_.context.levelCount;
    if (count <= 0)
        return fail(c, n, path, "the levels' statements need \"levelCount\" in build.json");
    // Levels count from 1 and items from 0, so level 1 fills slot 0 and a level without a
    // statement does not shift those after it.
    std::vector<PlanValue> items(static_cast<std::size_t>(count));
    // The first few levels without a statement are told one by one, the rest in one line.
    constexpr int kTold = 5;
    std::vector<int> without;
    for (int level = 1; level <= count; ++level) {
        std::string name = levelPrefabName(level);
        // Level files go through the same cache as prefabs, so a level that was already loaded is
        // not read again.
        std::shared_ptr<const JsonDocument> file = loadPrefab(name);
        // A file that can't be loaded, a root that is not an object and an absent key all end as a
        // null statement; the message below tells a lost file from an incomplete one.
        const JsonNode* statement = file && file->root().type == Type::Object ? file->root().find("statement") : nullptr;
        if (!statement || statement->type != Type::String) {
            without.push_back(level);
            if (without.size() <= kTold)
                fail(c, n, path,
                     "level " + std::to_string(level) + " has no statement (" + prefabFile(name) +
                         (file ? " needs \"statement\": \"...\")" : " is missing or can't be read)"));
            continue;
        }
        items[static_cast<std::size_t>(level - 1)].value = FieldValue(statement->text);
    }
    // If levels 3 to 10 have no statement, 3 to 7 are told singly and this line adds "3 more
    // levels" with "levels 8 to 10". The two numbers are the first and last of the remaining ones.
    if (without.size() > kTold)
        fail(c, n, path,
             std::to_string(without.size() - kTold) + " more levels have no statement (levels " +
                 std::to_string(without[kTold]) + " to " + std::to_string(without.back()) + ")");
    // The list is stored even when some levels failed; the errors reported above keep
    // convertFields from putting it in the plan.
    out.value = std::move(items);
}

// An absent statement is accepted here, since only a list that uses "fromLevels" needs one. A
// statement of another type is an error in any case.
void Planner::checkStatement(const JsonDocument& doc, const JsonNode& root) {
    const JsonNode* statement = root.find("statement");
    if (statement && statement->type != Type::String)
        error(doc, statement->offset, "/statement", "the level's statement: expected a string, found " + statement->describe());
}

// One body serves all asset kinds: Ptr is whatever pointer type the given find method returns. The
// template is defined in this source file, so only code here can use it with new kinds.
template <class Find, class Names>
void Planner::asset(const JsonNode& n, const Context& c, const std::string& path, const std::string& kind, PlanValue& out,
           Find find, Names names) {
    using Ptr = decltype((std::declval<const Assets&>().*find)(std::string()));
    // Null is a valid value and means no asset. It is stored as an empty pointer of the kind's own
    // type, so the field value still carries the right type.
    if (n.type == Type::Null) {
        out.value = FieldValue(Ptr());
        return;
    }
    if (n.type != Type::String) return expected(c, n, path, "the name of an asset (" + kind + "), or null");
    // Without assets in the settings each name is unknown, and the list in the message reads
    // "none".
    Ptr found = settings_.assets ? (settings_.assets->*find)(n.text) : Ptr();
    if (!found) {
        std::vector<std::string> known = settings_.assets ? (settings_.assets->*names)() : std::vector<std::string>();
        return fail(c, n, path,
                    "unknown " + kind + " " + inQuotes(n.text) + didYouMean(n.text, known) + " (the " + kind +
                        "s of assets.json: " + joinNames(known) + ")");
    }
    out.value = FieldValue(found);
}

}  // namespace mb::planner
