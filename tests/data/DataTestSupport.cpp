/*
 * The helpers register the test component types, write scene data to a folder that lasts as long
 * as its DataFolder, and run text through the planner or the library. Tests register the types
 * first, then write files, then check them, because a scene's component names are looked up in the
 * global registry. locate() gives the expected position for comparison with a diagnostic.
 */
#include "DataTestSupport.h"

#include "data/ScenePlanner.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"

#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"

namespace mb::test {

// These strings are the names that scene files and bindings use, as in "Probe.add", so changing
// one breaks the scenes in the tests. The counters and records such as `pings` and `said` are left
// out and cannot be set from scene data.
void Probe::reflect(TypeBuilder<Probe>& t) {
    t.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .enumField("mode", &Probe::mode, {{"idle", Mode::Idle}, {"busy", Mode::Busy}})
        .field("target", &Probe::target)
        .field("text", &Probe::text)
        .field("renderer", &Probe::renderer)
        .field("items", &Probe::items)
        .field("labels", &Probe::labels)
        .field("numbers", &Probe::numbers)
        .field("words", &Probe::words)
        .field("calls", &Probe::calls)
        .op("ping", &Probe::ping)
        .op("add", &Probe::add)
        .op("scale", &Probe::scale)
        .op("say", &Probe::say)
        .op("aim", &Probe::aim);
}

// Naming the base brings in Text's fields, so a rule can read "text" on a FancyText.
void FancyText::reflect(TypeBuilder<FancyText>& t) { t.base<Text>().field("sparkle", &FancyText::sparkle); }

// Fixtures call this before each test, so the same names are added to the global registry
// repeatedly within one run.
void registerTestTypes() {
    TypeRegistry& r = TypeRegistry::global();
    registerPlatformTypes(r);
    r.add<Probe>("Probe");
    r.add<FancyText>("FancyText");
}

DataFolder::DataFolder() {
    // There is no current test outside a running one, so the pointer can be null.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "data";
    // Parameterised tests have a slash in their names, which would turn into a subfolder.
    for (char& c : name)
        if (c == '/') c = '_';
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("mb_data_" + name + "_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

DataFolder::~DataFolder() {
    // With an error code, a failed removal is reported there and does not throw out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path DataFolder::write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps each line break as one byte on every platform. The stream closes when the
    // function returns, so the caller can read the file at once.
    std::ofstream out(p, std::ios::binary);
    out << text;
    return p;
}

void DataFolder::writeSettings(const std::vector<std::string>& scenes, int levelCount) const {
    write("assets.json", R"({
  "clips": [{"name": "click", "length": 0.1}, {"name": "typing"}],
  "materials": [{"name": "metal", "color": [0.5, 0.5, 0.5]}, {"name": "red", "color": "#ff0000"}],
  "textures": [{"name": "crosshair"}]
})");
    std::string list;
    for (const std::string& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    write("build.json", "{\"scenes\": [" + list + "], \"levelCount\": " + std::to_string(levelCount) + "}");
}

std::vector<Diagnostic> sceneProblems(const std::string& text) {
    std::vector<Diagnostic> diags;
    auto doc = JsonDocument::parse("scene.json", text, diags);
    if (!doc) return diags;
    PlanSettings settings;
    ScenePlan plan;
    planDocument(*doc, DocumentKind::Scene, settings, plan, diags);
    return diags;
}

std::pair<int, int> locate(const std::string& text, const std::string& marker, std::size_t shift) {
    std::size_t at = text.find(marker);
    // Real positions start at 1, so a missing marker can match no diagnostic.
    if (at == std::string::npos) return {-1, -1};
    at += shift;
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Registers no types itself, so the caller must have done so.
std::string ruleMessages(const DataFolder& folder, const CheckRules& rules, const std::string& objects, int levelCount) {
    folder.writeSettings({"case"}, levelCount);
    const auto path = folder.write("scenes/case.json", "{\"objects\": [" + objects + "]}");
    Assets assets;
    SceneLibrary library(folder.path(), assets);
    library.setRules(rules);
    std::string s;
    for (const Diagnostic& d : library.checkFile(path)) s += d.message + "\n";
    return s;
}

}  // namespace mb::test
