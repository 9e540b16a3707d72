// Every field of every platform kind (and of the test probe, for the link kinds) reads back the
// value a document set, through the same registry the game uses.

#include <set>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"
#include "platform/PlatformTypes.h"
#include "platform/World.h"

namespace mb {
namespace {

struct Sample {
    std::string json;      // as the document writes it
    std::string readBack;  // FieldValue::toString of what the component then holds
};

// A value of the type that differs from `current` where it can, and the components that the
// helper object "other" needs for it.
Sample sample(const FieldType& type, const FieldValue& current, std::set<const TypeInfo*>& helpers) {
    auto is = [&](auto v) {
        const auto* held = std::get_if<decltype(v)>(&current.value);
        return held && *held == v;
    };
    switch (type.kind) {
        case FieldKind::Bool: return is(true) ? Sample{"false", "false"} : Sample{"true", "true"};
        case FieldKind::Int: return is(std::int32_t{7}) ? Sample{"8", "8"} : Sample{"7", "7"};
        case FieldKind::Float: return is(0.5f) ? Sample{"0.75", "0.75"} : Sample{"0.5", "0.5"};
        case FieldKind::String: {
            for (const std::string& choice : type.choices)
                if (!is(choice)) return {"\"" + choice + "\"", choice};
            return {"\"sample text\"", "sample text"};
        }
        case FieldKind::Vec3: return {"[1, -2, 3.5]", toString(Vec3{1, -2, 3.5f})};
        case FieldKind::Color: return {"[0.1, 0.2, 0.3, 0.4]", toString(Color{0.1f, 0.2f, 0.3f, 0.4f})};
        case FieldKind::Object: return {"\"@other\"", "@other"};
        case FieldKind::Component:
            helpers.insert(type.componentType);
            return {"\"@other:" + type.componentType->name + "\"", "@other:" + type.componentType->name};
        case FieldKind::AudioClip: return {"\"click\"", "click"};
        case FieldKind::Material: return {"\"red\"", "red"};
        case FieldKind::Texture: return {"\"crosshair\"", "crosshair"};
        case FieldKind::Binding:
            helpers.insert(TypeRegistry::global().find("Probe"));
            return {R"({"target": "@other", "call": "Probe.add", "arg": 4})", "@other Probe.add"};
        case FieldKind::List: {
            Sample one = sample(*type.element, FieldValue(), helpers);
            return {"[" + one.json + ", " + one.json + "]", "[" + one.readBack + ", " + one.readBack + "]"};
        }
    }
    return {};
}

TEST(RoundTrip, EveryFieldReadsBackWhatTheDocumentSet) {
    test::registerTestTypes();
    TypeRegistry platform;
    registerPlatformTypes(platform);
    std::vector<const TypeInfo*> kinds = platform.all();
    kinds.push_back(TypeRegistry::global().find("Probe"));
    // Whole numbers would round the slider's value of 0.5; that is the slider's own rule.
    const std::map<std::string, Sample> kept = {{"Slider.wholeNumbers", {"false", "false"}}};

    test::DataFolder folder;
    folder.writeSettings();
    Assets assets;
    SceneLibrary library(folder.path(), assets);
    std::size_t checked = 0;
    for (const TypeInfo* type : kinds) {
        SCOPED_TRACE(type->name);
        ASSERT_TRUE(type->create);
        std::unique_ptr<Component> fresh = type->create();
        std::set<const TypeInfo*> helpers;
        std::map<std::string, std::string> expected;
        std::string fields;
        for (const FieldInfo* f : type->allFields()) {
            auto k = kept.find(type->name + "." + f->name);
            Sample s = k != kept.end() ? k->second : sample(f->type, f->get(*fresh), helpers);
            fields += (fields.empty() ? "" : ", ") + ("\"" + f->name + "\": " + s.json);
            expected[f->name] = s.readBack;
        }
        std::string others;
        for (const TypeInfo* h : helpers) others += (others.empty() ? "" : ", ") + ("{\"type\": \"" + h->name + "\"}");
        std::string text = "{\"objects\": [{\"id\": \"subject\", \"components\": [{\"type\": \"" + type->name +
                           "\", \"fields\": {" + fields + "}}]}, {\"id\": \"other\", \"components\": [" + others + "]}]}";
        auto file = folder.write(type->name + ".json", text);

        World world;
        std::vector<Diagnostic> diags;
        ASSERT_TRUE(library.buildFile(world, file, diags)) << text << "\n" << (diags.empty() ? "" : diags[0].toString());
        Component* c = world.roots()[0]->getComponent(*type);
        ASSERT_TRUE(c);
        EXPECT_EQ(&c->typeInfo(), type);
        for (const FieldInfo* f : type->allFields()) {
            EXPECT_EQ(f->get(*c).toString(), expected[f->name]) << type->name << "." << f->name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60u);  // the platform kinds do have fields
}

}  // namespace
}  // namespace mb
