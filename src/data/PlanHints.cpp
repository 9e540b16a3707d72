// The planner's "did you mean" hints and the lists of names its messages give.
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

// Builds the name lists and texts that the planner puts in its messages. The free functions gather
// names from the type registry, a type's fields or its operations, and joinNames prints such a
// list while didYouMean compares it with a misspelt name through the planner's shared hints_. For
// ids the candidates come from idsInScope, which keeps one list per scope in scopeIds_ and treats
// it as current while the number of entries in ids_ is unchanged.
std::string joinNames(const std::vector<std::string>& names, std::size_t max) {
    std::string s;
    for (std::size_t i = 0; i < names.size() && i < max; ++i) s += (i ? ", " : "") + names[i];
    if (names.size() > max) s += ", ... (" + std::to_string(names.size()) + " in all)";
    return s.empty() ? "none" : s;
}

// A name from the document in a message: escaped, and cut to an excerpt when it is long.
std::string inQuotes(const std::string& s) { return quotedText(s, 80); }

std::vector<std::string> registeredTypeNames() {
    std::vector<std::string> out;
    for (const TypeInfo* t : TypeRegistry::global().all()) out.push_back(t->name);
    return out;
}

std::vector<std::string> fieldNames(const TypeInfo& t) {
    std::vector<std::string> out;
    for (const FieldInfo* f : t.allFields()) out.push_back(f->name);
    return out;
}

std::vector<std::string> operationNames(const TypeInfo& t) {
    std::vector<std::string> out;
    // The walk goes from the type up through its bases, so its own operations come before
    // inherited ones.
    for (const TypeInfo* s = &t; s; s = s->base)
        for (const Operation& o : s->operations) out.push_back(o.name);
    return out;
}

std::string argKind(Operation::Arg a) {
    switch (a) {
        case Operation::Arg::None: return "no argument";
        case Operation::Arg::Int: return "an int";
        case Operation::Arg::Float: return "a float";
        case Operation::Arg::String: return "a string";
        case Operation::Arg::Object: return "a scene object (\"@id\")";
    }
    return "?";
}

std::string Planner::didYouMean(const std::string& name, const std::vector<std::string>& candidates) {
    return hints_.didYouMean(name, candidates);
}

const std::vector<std::string>& Planner::idsInScope(const std::string& prefix) {
    ScopeIds& scope = scopeIds_[prefix];
    // An empty list is never taken as current, so a scope without ids is searched again at each
    // call.
    if (scope.stamp == ids_.size() && !scope.ids.empty()) return scope.ids;
    scope.ids.clear();
    // ids_ is sorted, so the ids that begin with the prefix stand together and the first mismatch
    // ends the scope.
    for (auto it = ids_.lower_bound(prefix); it != ids_.end(); ++it) {
        const std::string& id = it->first;
        if (id.compare(0, prefix.size(), prefix) != 0) break;
        // For the prefix "truck_a/", "truck_a/cab" gives "cab", while "truck_a/trailer/hub"
        // belongs to a deeper scope and is left out.
        if (id.find('/', prefix.size()) == std::string::npos) scope.ids.push_back(id.substr(prefix.size()));
    }
    scope.stamp = ids_.size();
    return scope.ids;
}

}  // namespace mb::planner
