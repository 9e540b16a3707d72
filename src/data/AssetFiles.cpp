/*
 * Fills Assets and BuildSettings from parsed JSON, appending a diagnostic for what it can't use
 * and reading on, so one pass can report many problems. Only a root that is not an object ends a
 * read at once. The three asset lists share one walker, which settles the shape and the name of an
 * entry before a callback reads the rest. Both readers add to what the caller passes in and clear
 * nothing first.
 */
#include "data/AssetFiles.h"

#include <algorithm>
#include <limits>
#include <set>

#include "data/JsonValues.h"
#include "platform/Assets.h"

namespace mb {
namespace {

using Type = JsonNode::Type;

// Reports stray keys without rejecting the object: the caller goes on to read the keys it knows,
// so a misspelt "lenght" gives a diagnostic here and the clip still loads with its default length.
void unknownKeys(const JsonDocument& doc, const JsonNode& n, const std::string& path,
                 const std::vector<std::string>& allowed, const std::string& what, std::vector<Diagnostic>& out) {
    for (const JsonMember& m : n.members) {
        if (std::find(allowed.begin(), allowed.end(), m.key) != allowed.end()) continue;
        std::string keys;
        // The joined text is empty only before the first key, which puts separators between keys
        // alone: "name, length".
        for (const std::string& k : allowed) keys += (keys.empty() ? "" : ", ") + k;
        out.push_back(doc.diagnostic(m.keyOffset, jsonPath(path, m.key),
                                     "unknown key \"" + m.key + "\" in " + what + " (keys: " + keys + ")"));
    }
}

// Calls `entry` for each object of the list `key`, after checking its name is new.
template <class Entry>
void eachEntry(const JsonDocument& doc, const JsonNode& root, const std::string& key, const std::string& what,
               const std::vector<std::string>& keys, std::vector<Diagnostic>& out, Entry entry) {
    const JsonNode* list = root.find(key);
    // A list that is left out is no problem; the file may give any subset of the three.
    if (!list) return;
    std::string path = jsonPath("", key);
    if (list->type != Type::Array) {
        out.push_back(doc.diagnostic(list->offset, path, "expected a list of " + what + "s, found " + list->describe()));
        return;
    }
    // Lives for one call, so names must differ within a list, while a clip and a material may
    // share one.
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->items.size(); ++i) {
        const JsonNode& n = list->items[i];
        std::string p = jsonPath(path, i);
        if (n.type != Type::Object) {
            out.push_back(doc.diagnostic(n.offset, p, "expected a " + what + " {\"name\": ...}, found " + n.describe()));
            continue;
        }
        unknownKeys(doc, n, p, keys, "a " + what, out);
        const JsonNode* name = n.find("name");
        if (!name || name->type != Type::String || name->text.empty()) {
            // Points at the faulty name when there is one, otherwise at the object that lacks it.
            out.push_back(doc.diagnostic(name ? name->offset : n.offset, jsonPath(p, "name"),
                                         "a " + what + " needs a name (a non-empty string)" +
                                             (name ? ", found " + name->describe() : std::string())));
            continue;
        }
        // The name is claimed before the callback runs. The first entry therefore wins, and a
        // second one counts as a duplicate even when the first is then turned down for a bad
        // length or color.
        if (!names.insert(name->text).second) {
            out.push_back(doc.diagnostic(name->offset, jsonPath(p, "name"),
                                         "the " + what + " \"" + name->text + "\" is given twice"));
            continue;
        }
        entry(n, p, name->text);
    }
}

}  // namespace

void readAssetFile(const JsonDocument& doc, Assets& assets, std::vector<Diagnostic>& out) {
    const JsonNode& root = doc.root();
    if (root.type != Type::Object) {
        out.push_back(doc.diagnostic(root.offset, "", "expected {\"clips\": [...], \"materials\": [...], \"textures\": [...]}, found " +
                                                          root.describe()));
        return;
    }
    unknownKeys(doc, root, "", {"clips", "materials", "textures"}, "the asset file", out);

    eachEntry(doc, root, "clips", "clip", {"name", "length"}, out,
              [&](const JsonNode& n, const std::string& p, const std::string& name) {
                  // Stays 0 when the clip gives no length.
                  float length = 0.0f;
                  if (const JsonNode* l = n.find("length")) {
                      if (!l->isNumber() || l->number < 0) {
                          out.push_back(doc.diagnostic(l->offset, jsonPath(p, "length"),
                                                       "clip \"" + name + "\" length: expected seconds (a number >= 0), found " +
                                                           l->describe()));
                          // Leaves the callback only: this clip is dropped and the walk goes on
                          // with the next entry.
                          return;
                      }
                      length = static_cast<float>(l->number);
                  }
                  assets.addClip(name, length);
              });

    eachEntry(doc, root, "materials", "material", {"name", "color", "emission"}, out,
              [&](const JsonNode& n, const std::string& p, const std::string& name) {
                  // What a material gets for a key it leaves out: opaque white, and black
                  // emission.
                  Color color{1, 1, 1, 1}, emission{0, 0, 0, 1};
                  // Pairs each key with the local it fills, so both colors share one check. The
                  // material is added after the loop, which means that one bad color drops it
                  // whole.
                  for (auto [key, target] : {std::pair{"color", &color}, std::pair{"emission", &emission}}) {
                      const JsonNode* c = n.find(key);
                      if (c && !readColor(*c, *target)) {
                          out.push_back(doc.diagnostic(c->offset, jsonPath(p, key),
                                                       "material \"" + name + "\" " + key +
                                                           ": expected [r, g, b], [r, g, b, a] or \"#rrggbb\", found " +
                                                           c->describe()));
                          return;
                      }
                  }
                  assets.addMaterial(name, color, emission);
              });

    eachEntry(doc, root, "textures", "texture", {"name", "width", "height"}, out,
              [&](const JsonNode& n, const std::string& p, const std::string& name) {
                  // Added before its sizes are read, unlike clips and materials: a bad width is
                  // reported, but the texture still exists under its name and scene data can refer
                  // to it.
                  std::shared_ptr<Texture> texture = assets.addTexture(name);
                  for (const char* key : {"width", "height"}) {
                      const JsonNode* v = n.find(key);
                      if (!v) continue;
                      // The range tests come first because converting a double outside the range
                      // of int is undefined. The last test then finds fractions: 12.5 becomes 12,
                      // which differs from 12.5.
                      if (!v->isNumber() || v->number < 0 || v->number > 16384 || v->number != static_cast<int>(v->number)) {
                          out.push_back(doc.diagnostic(v->offset, jsonPath(p, key),
                                                       "texture \"" + name + "\" " + key +
                                                           ": expected pixels (a whole number 0 to 16384), found " + v->describe()));
                          // Goes on to the other size, so a bad width does not keep a good height
                          // from being stored.
                          continue;
                      }
                      (std::string(key) == "width" ? texture->width : texture->height) = static_cast<int>(v->number);
                  }
              });
}

// The scene list is required and the level count optional. The two are read independently, so a
// fault in one does not keep the other from being stored.
void readBuildFile(const JsonDocument& doc, BuildSettings& settings, std::vector<Diagnostic>& out) {
    const JsonNode& root = doc.root();
    if (root.type != Type::Object) {
        out.push_back(doc.diagnostic(root.offset, "", "expected {\"scenes\": [...], \"levelCount\": n}, found " + root.describe()));
        return;
    }
    unknownKeys(doc, root, "", {"scenes", "levelCount"}, "the build file", out);
    if (const JsonNode* scenes = root.find("scenes")) {
        if (scenes->type != Type::Array) {
            out.push_back(doc.diagnostic(scenes->offset, "/scenes", "expected a list of scene names, found " + scenes->describe()));
        } else {
            // Faulty and repeated names are skipped and the rest keep the file's order, which is
            // the build order. The search for repeats covers the names already in `settings` too.
            for (std::size_t i = 0; i < scenes->items.size(); ++i) {
                const JsonNode& s = scenes->items[i];
                if (s.type != Type::String || s.text.empty()) {
                    out.push_back(doc.diagnostic(s.offset, jsonPath("/scenes", i), "expected a scene name, found " + s.describe()));
                } else if (std::find(settings.scenes.begin(), settings.scenes.end(), s.text) != settings.scenes.end()) {
                    out.push_back(doc.diagnostic(s.offset, jsonPath("/scenes", i), "the scene \"" + s.text + "\" is listed twice"));
                } else {
                    settings.scenes.push_back(s.text);
                }
            }
        }
    } else {
        // There is no node to point at, so the problem is placed at the root object.
        out.push_back(doc.diagnostic(root.offset, "", "the build file needs \"scenes\": [...]"));
    }
    if (const JsonNode* count = root.find("levelCount")) {
        // Bounded before the cast to int. A rejected count leaves the setting as it was, which is
        // 0 in fresh settings, the value that stands for "not given".
        if (count->type != Type::Int || count->integer < 1 || count->integer > kMaxLevelCount)
            out.push_back(doc.diagnostic(count->offset, "/levelCount",
                                         "levelCount: expected the number of levels (an int from 1 to " +
                                             std::to_string(kMaxLevelCount) + "), found " + count->describe()));
        else
            settings.levelCount = static_cast<int>(count->integer);
    }
}

}  // namespace mb
