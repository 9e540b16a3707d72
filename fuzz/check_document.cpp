// The document path of `morphbot check`: any bytes as a scene or prefab document, planned with the
// platform's component types, the game's check rules, a small set of assets and one prefab; and
// the same document read as the asset and build settings files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/AssetFiles.h"
#include "data/CheckRules.h"
#include "data/JsonDocument.h"
#include "data/ScenePlanner.h"
#include "platform/Assets.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"

namespace mb {
void addGameRules(CheckRules& rules);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mb;
    static const bool ready = [] {
        registerPlatformTypes(TypeRegistry::global());
        return true;
    }();
    (void)ready;
    static Assets assets = [] {
        Assets a;
        a.addClip("click", 0.1f);
        a.addMaterial("red", Color{1, 0, 0, 1}, Color{0, 0, 0, 1});
        a.addTexture("crosshair");
        return a;
    }();
    static CheckRules rules = [] {
        CheckRules r;
        addGameRules(r);
        return r;
    }();

    DocumentLimits limits;
    limits.maxValues = 20000;
    std::vector<Diagnostic> diags;
    auto doc = JsonDocument::parse("fuzz.json", std::string(reinterpret_cast<const char*>(data), size), diags, limits);
    if (!doc) return 0;
    for (const Diagnostic& d : diags) (void)d.toString();

    std::vector<Diagnostic> prefabDiags;
    auto prefab = JsonDocument::parse("p.json", R"({"root": {"id": "cab", "components": [{"type": "Text"}],
        "children": [{"id": "wheel", "components": [{"type": "BoxCollider"}]}]}})", prefabDiags);

    PlanSettings settings;
    settings.assets = &assets;
    settings.rules = &rules;
    settings.maxObjects = 5000;
    settings.prefab = [&](const std::string& name, std::vector<Diagnostic>&) -> std::shared_ptr<const JsonDocument> {
        if (name == "p") return prefab;
        if (name == "self") return doc;  // a prefab that holds itself
        return nullptr;
    };
    for (DocumentKind kind : {DocumentKind::Either, DocumentKind::Scene, DocumentKind::Prefab}) {
        ScenePlan plan;
        std::vector<Diagnostic> out;
        planDocument(*doc, kind, settings, plan, out);
        for (const Diagnostic& d : out) (void)d.toString();
    }
    Assets read;
    BuildSettings build;
    std::vector<Diagnostic> out;
    readAssetFile(*doc, read, out);
    readBuildFile(*doc, build, out);
    return 0;
}
