#pragma once
// Turns a scene or prefab document into a ScenePlan, checking everything on the way: the shape
// of every object, component types and fields, value kinds, enum names, asset names, links and
// their component types, bindings and their operations and arguments, ids and their scopes,
// prefabs and their cycles, and the check rules of the components. Every problem becomes a
// diagnostic; a document with any problem gives no plan.
//
// Two passes: the first makes every object and component of the document and its prefab
// instances (so every id is known), the second converts the field values and resolves links.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CheckRules.h"
#include "data/Diagnostic.h"
#include "data/JsonDocument.h"
#include "data/ScenePlan.h"

namespace mb {

class Assets;

enum class DocumentKind {
    Scene,   // {"objects": [ ... ]}
    Prefab,  // {"root": { ... }}
    Either,  // told apart by their key
};

struct PlanSettings {
    const Assets* assets = nullptr;
    // The prefab document of a name; nullptr when there is none (with diagnostics when the file
    // exists but can't be parsed).
    std::function<std::shared_ptr<const JsonDocument>(const std::string& name, std::vector<Diagnostic>& out)>
        prefab;
    const CheckRules* rules = nullptr;
    CheckContext context;
    // A document that makes more objects (prefabs of prefabs of ...) is refused.
    std::size_t maxObjects = 250000;
};

// Plans `doc`; false (and `plan` left empty) when there are diagnostics, which are appended to
// `out`, each only once.
bool planDocument(const JsonDocument& doc, DocumentKind kind, const PlanSettings& settings,
                  ScenePlan& plan, std::vector<Diagnostic>& out);

}  // namespace mb
