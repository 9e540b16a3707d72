/*
 * Keeps three separate name-to-object maps, one per asset kind, so the same name may be used once
 * in each. The public methods are thin wrappers over three shared templates for looking up, adding
 * and listing.
 */
#pragma once
// The named assets of the game: audio clips, materials and textures. Scene data refers to them
// by name; an unknown name is an error of the scene data.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Material.h"

namespace mb {

class World;

class Assets {
public:
    Assets() = default;
    // The world is not used; the maps start empty just as with the default constructor.
    explicit Assets(World&) {}

    // These lookups give nullptr for an unknown name, so the caller has to check.
    std::shared_ptr<AudioClip> clip(const std::string& name) const { return find(clips_, name); }
    std::shared_ptr<Material> material(const std::string& name) const { return find(materials_, name); }
    std::shared_ptr<Texture> texture(const std::string& name) const { return find(textures_, name); }

    // Adding a name again replaces nothing and returns the one already there.
    std::shared_ptr<AudioClip> addClip(const std::string& name, float length = 0.0f) {
        // The length counts only when the name is new; adding "horn" with 2.0 and then 3.0 returns
        // the first clip, still made with 2.0.
        return add(clips_, name, [&] { return std::make_shared<AudioClip>(name, length); });
    }
    std::shared_ptr<Material> addMaterial(const std::string& name, Color color, Color emission = {0, 0, 0, 1}) {
        return add(materials_, name, [&] { return std::make_shared<Material>(name, color, emission); });
    }
    std::shared_ptr<Texture> addTexture(const std::string& name) {
        return add(textures_, name, [&] { return std::make_shared<Texture>(name); });
    }

    // Names come out in the map's sorted order, not in the order they were added.
    std::vector<std::string> clipNames() const { return names(clips_); }
    std::vector<std::string> materialNames() const { return names(materials_); }
    std::vector<std::string> textureNames() const { return names(textures_); }

private:
    template <class T>
    static std::shared_ptr<T> find(const std::map<std::string, std::shared_ptr<T>>& m, const std::string& n) {
        // Uses find() rather than the index operator, which would insert an empty entry for each
        // unknown name.
        auto it = m.find(n);
        return it == m.end() ? nullptr : it->second;
    }
    template <class T, class Make>
    static std::shared_ptr<T> add(std::map<std::string, std::shared_ptr<T>>& m, const std::string& n, Make make) {
        auto& slot = m[n];
        // make runs only for an empty slot, and before add() returns, so the callers' lambdas can
        // capture their arguments by reference.
        if (!slot) slot = make();
        return slot;
    }
    template <class T>
    static std::vector<std::string> names(const std::map<std::string, std::shared_ptr<T>>& m) {
        std::vector<std::string> out;
        for (const auto& [n, v] : m) out.push_back(n);
        return out;
    }

    // Ownership is shared: an asset handed out stays alive while its holder keeps the pointer,
    // even after this object is gone.
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace mb
