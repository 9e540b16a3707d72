#pragma once
// Shared by the scene data tests: a small component type for links and bindings, and a folder of
// scene data written for one test.

#include <filesystem>
#include <string>
#include <vector>

#include "data/Diagnostic.h"
#include "platform/Binding.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Reflection.h"
#include "platform/Renderer.h"
#include "platform/Text.h"

namespace mb {
class CheckRules;
}

namespace mb::test {

// Has a field of every kind and operations of every argument kind.
class Probe : public Component {
public:
    enum class Mode { Idle, Busy };

    int count = 0;
    float speed = 1.0f;
    std::string label;
    Mode mode = Mode::Idle;
    Ref<GameObject> target;
    Ref<Text> text;
    Ref<Renderer> renderer;
    std::vector<Ref<GameObject>> items;
    std::vector<Ref<Text>> labels;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Binding> calls;

    int pings = 0;
    int total = 0;
    float lastFloat = 0.0f;
    std::string said;
    bool targetPresentAtAwake = false;

    void ping() { ++pings; }
    void add(int n) { total += n; }
    void scale(float f) { lastFloat = f; }
    void say(const std::string& s) { said = s; }
    void aim(GameObject* o) { target = o; }
    void awake() override { targetPresentAtAwake = target.present(); }

    static void reflect(TypeBuilder<Probe>& t);
};

// A label of a derived kind: links to a Text accept it.
class FancyText : public Text {
public:
    bool sparkle = false;
    static void reflect(TypeBuilder<FancyText>& t);
};

// The platform's types plus the ones above, in the global registry.
void registerTestTypes();

// A fresh folder under the temp directory, removed at the end of the test.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to path()/relative, making folders as needed; returns the full path.
    std::filesystem::path write(const std::string& relative, const std::string& text) const;
    // A small assets.json (clips click and typing, materials metal and red, texture crosshair)
    // and a build.json with the scenes and level count given.
    void writeSettings(const std::vector<std::string>& scenes = {}, int levelCount = 3) const;

private:
    std::filesystem::path path_;
};

// The messages, one a line, of checking `objects` (the entries of a scene's "objects" list) as the
// scene "case" of the folder (with writeSettings' assets and `levelCount`) under `rules`.
std::string ruleMessages(const DataFolder& folder, const CheckRules& rules, const std::string& objects, int levelCount = 3);

// The diagnostics of planning `text` as a scene with no assets, prefabs or rules; a document that
// does not parse gives its syntax error.
std::vector<Diagnostic> sceneProblems(const std::string& text);

// 1-based line and column of the first occurrence of `marker` in `text`, plus `shift` bytes.
std::pair<int, int> locate(const std::string& text, const std::string& marker, std::size_t shift = 0);

}  // namespace mb::test
