/*
 * Turns scene names and document files into objects in a world and keeps the parsed and planned
 * results between calls. prepare loads and plans a scene through planFile and stores the plan with
 * its warnings; build calls prepare itself, then hands the stored plan to buildPlan, which fills
 * the id map that findById reads. buildFile and checkFile use the same planFile but keep no plan.
 * While planning, prefabs are fetched through a callback into their own cache.
 */
#include "data/SceneLibrary.h"

#include "data/AssetFiles.h"
#include "data/CheckRules.h"
#include "data/JsonDocument.h"
#include "data/LevelFiles.h"
#include "data/ScenePlan.h"
#include "data/ScenePlanner.h"
#include "platform/Assets.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

// Scene and prefab names are plain file names: no folders, nothing hidden.
bool plainName(const std::string& name) {
    // The test for a leading dot also refuses "..", and both kinds of slash are refused on every
    // platform.
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos;
}

// Joins the first five diagnostics with line breaks; seven give five lines and then "(and 2
// more)".
std::string summary(const std::vector<Diagnostic>& diagnostics) {
    constexpr std::size_t kShown = 5;
    std::string s;
    for (std::size_t i = 0; i < diagnostics.size() && i < kShown; ++i)
        s += (i ? "\n" : "") + diagnostics[i].toString();
    if (diagnostics.size() > kShown) s += "\n(and " + std::to_string(diagnostics.size() - kShown) + " more)";
    return s;
}

}  // namespace

struct SceneLibrary::Impl {
    Impl(fs::path d, Assets& a) : dir(std::move(d)), assets(a) {}

    fs::path dir;
    // Held by reference, so the Assets object must outlive the library.
    Assets& assets;
    BuildSettings build;
    std::vector<Diagnostic> problems;
    // Not owned: rules passed to setRules must live as long as they are in use here.
    const CheckRules* rules = &CheckRules::global();
    // A null entry means the prefab was looked for and could not be loaded; it is not tried again
    // until clearCache.
    std::map<std::string, std::shared_ptr<const JsonDocument>> prefabs;
    std::map<std::string, std::vector<Diagnostic>> prefabProblems;
    std::map<std::string, std::shared_ptr<const ScenePlan>> plans;
    std::map<std::string, std::vector<Diagnostic>> warnings;  // of the planned scenes
    std::vector<Diagnostic> last;
    std::map<std::string, Ref<GameObject>> ids;  // of the scene built last

    void readSettings() {
        fs::path assetFile = dir / "assets.json";
        fs::path buildFile = dir / "build.json";
        // The error_code overload makes a failed file query count as absent instead of throwing.
        // An absent settings file is no problem and leaves the defaults.
        std::error_code ec;
        if (fs::exists(assetFile, ec))
            if (auto doc = JsonDocument::load(assetFile, problems)) readAssetFile(*doc, assets, problems);
        if (fs::exists(buildFile, ec))
            if (auto doc = JsonDocument::load(buildFile, problems)) readBuildFile(*doc, build, problems);
    }

    std::shared_ptr<const JsonDocument> prefab(const std::string& name, std::vector<Diagnostic>& out) {
        auto it = prefabs.find(name);
        if (it == prefabs.end()) {
            std::shared_ptr<const JsonDocument> doc;
            std::vector<Diagnostic> found;
            const std::string levels = kLevelPrefix;
            bool level = name.compare(0, levels.size(), levels) == 0;
            fs::path file = dir / prefabFile(name);
            std::error_code ec;
            // For a level name only the part after kLevelPrefix has to be a plain name; the prefix
            // itself is not held to that rule.
            if (plainName(level ? name.substr(levels.size()) : name) && fs::is_regular_file(file, ec))
                doc = JsonDocument::load(file, found);
            it = prefabs.emplace(name, doc).first;
            prefabProblems[name] = std::move(found);
        }
        // The stored problems are added on every request, not just the first, so each document
        // that uses a broken prefab reports them.
        const std::vector<Diagnostic>& known = prefabProblems[name];
        out.insert(out.end(), known.begin(), known.end());
        return it->second;
    }

    // Made afresh for each plan, so it carries the current rules and level count. The callback
    // captures this, so the settings must not outlive the Impl.
    PlanSettings settings() {
        PlanSettings s;
        s.assets = &assets;
        s.prefab = [this](const std::string& name, std::vector<Diagnostic>& out) { return prefab(name, out); };
        s.rules = rules;
        s.context.levelCount = build.levelCount;
        return s;
    }

    // Parses and plans a document file; false with the diagnostics when it has any.
    bool planFile(const fs::path& file, DocumentKind kind, ScenePlan& plan, std::vector<Diagnostic>& out) {
        // The caller's list may already hold entries; only those added from here on decide the
        // result.
        std::size_t before = out.size();
        std::shared_ptr<const JsonDocument> doc = JsonDocument::load(file, out);
        if (!doc) return false;
        PlanSettings s = settings();
        bool planned = planDocument(*doc, kind, s, plan, out);
        // A single error refuses the plan even if planDocument returned true, while warnings let
        // it through and stay in out.
        for (std::size_t i = before; i < out.size(); ++i)
            if (!out[i].warning) return false;
        return planned;
    }
};

SceneLibrary::SceneLibrary(fs::path assetDir, Assets& assets)
    : impl_(std::make_unique<Impl>(std::move(assetDir), assets)) {
    impl_->readSettings();
}

// Defined here because unique_ptr can only delete Impl where its full definition is known.
SceneLibrary::~SceneLibrary() = default;

const std::vector<std::string>& SceneLibrary::buildList() const { return impl_->build.scenes; }
int SceneLibrary::levelCount() const { return impl_->build.levelCount; }
const std::vector<Diagnostic>& SceneLibrary::problems() const { return impl_->problems; }
const std::vector<Diagnostic>& SceneLibrary::lastDiagnostics() const { return impl_->last; }

void SceneLibrary::setRules(const CheckRules& rules) {
    impl_->rules = &rules;
    // Stored plans were checked with the old rules and must be planned again. Parsed prefabs do
    // not depend on the rules and stay.
    impl_->plans.clear();
}

// The settings read by the constructor are kept. Old warnings may stay too, since prepare replaces
// them when it next stores that scene's plan.
void SceneLibrary::clearCache() {
    impl_->prefabs.clear();
    impl_->prefabProblems.clear();
    impl_->plans.clear();
}

bool SceneLibrary::prepare(const std::string& name, std::string& error) {
    // A scene already planned returns at once and leaves error untouched.
    if (impl_->plans.count(name)) return true;
    std::vector<Diagnostic> diagnostics;
    auto plan = std::make_shared<ScenePlan>();
    fs::path file = impl_->dir / "scenes" / (name + ".json");
    std::error_code ec;
    if (!plainName(name)) {
        diagnostics.push_back(Diagnostic{name, 0, 0, "", "a scene name is a plain file name"});
    } else if (!fs::is_regular_file(file, ec)) {
        diagnostics.push_back(Diagnostic{file.string(), 0, 0, "", "no scene file for the scene \"" + name + "\""});
    } else if (impl_->planFile(file, DocumentKind::Scene, *plan, diagnostics)) {
        // Plan and warnings are stored together, so build finds both under the same name.
        impl_->plans[name] = std::move(plan);
        impl_->warnings[name] = std::move(diagnostics);
        return true;
    }
    error = summary(diagnostics);
    // Moved only after summary has read the list. A later success does not clear it.
    impl_->last = std::move(diagnostics);
    return false;
}

void SceneLibrary::build(World& world, const std::string& name) {
    std::string error;
    if (!prepare(name, error)) {
        // One log line: the problems one after the other.
        for (std::size_t at = error.find('\n'); at != std::string::npos; at = error.find('\n', at))
            error.replace(at, 1, "; ");
        world.log().error("scene \"" + name + "\" not built: " + error);
        return;
    }
    // The warnings were kept from planning, so they are logged at each build and not only the
    // first.
    for (const Diagnostic& d : impl_->warnings[name]) world.log().warning("scene \"" + name + "\": " + d.toString());
    // Reached only once the scene is prepared, so a failed build leaves the ids of the scene
    // before it in place.
    impl_->ids.clear();
    buildPlan(world, *impl_->plans[name], &impl_->ids);
}

GameObject* SceneLibrary::findById(const std::string& id) const {
    auto it = impl_->ids.find(id);
    return it == impl_->ids.end() ? nullptr : it->second.get();
}

// The document is read again at each call, though its prefabs may come from the cache. The new ids
// replace those of the scene built before.
bool SceneLibrary::buildFile(World& world, const fs::path& file, std::vector<Diagnostic>& out) {
    ScenePlan plan;
    if (!impl_->planFile(file, DocumentKind::Either, plan, out)) return false;
    impl_->ids.clear();
    buildPlan(world, plan, &impl_->ids);
    return true;
}

std::vector<Diagnostic> SceneLibrary::checkFile(const fs::path& file) {
    std::vector<Diagnostic> out;
    ScenePlan plan;
    impl_->planFile(file, DocumentKind::Either, plan, out);
    return out;
}

}  // namespace mb
