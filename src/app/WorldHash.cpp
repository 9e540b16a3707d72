/*
 * Folds a World into one 64-bit number with a Hasher whose state runs on from value to value, so
 * the order counts as much as the values. worldHash() feeds it in a fixed sequence, from the scene
 * and clocks down to each component's fields, which arrive through reflection and go to
 * Hasher::value(). Adding, dropping or moving a call changes the result, so hashes recorded before
 * such a change no longer match.
 */
#include "app/WorldHash.h"

#include <cstring>
#include <string>

#include "app/RunWideSnapshot.h"
#include "platform/Audio.h"
#include "platform/Material.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {
namespace {

class Hasher {
public:
    void word(std::uint64_t v) {
        // splitmix64's finaliser over the running state: every bit of every word counts.
        std::uint64_t z = h_ ^ (v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2));
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        h_ = z ^ (z >> 31);
    }
    // Hashes the bit pattern, not the number: 0.0 and -0.0 count as different, and the slightest
    // drift in a replay shows.
    void f32(float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        word(b);
    }
    void f64(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, 8);
        word(b);
    }
    // The length goes first, so neighbouring strings can't run together: "ab","c" differs from
    // "a","bc". Bytes are packed eight to a word, first byte highest: "abc" gives the words 3 and
    // 0x616263. The cast to unsigned char keeps bytes above 127 from sign-extending over the ones
    // already packed.
    void text(const std::string& s) {
        word(s.size());
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            w = (w << 8) | static_cast<unsigned char>(s[i]);
            if (i % 8 == 7) {
                word(w);
                w = 0;
            }
        }
        word(w);
    }
    void vec(Vec3 v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    // The index of the held type goes first, so a bool true and an integer 1 hash differently
    // though both add the word 1.
    void value(const FieldValue& v) {
        word(v.value.index());
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>) word(x ? 1 : 0);
                else if constexpr (std::is_same_v<T, std::int32_t>) word(static_cast<std::uint32_t>(x));
                else if constexpr (std::is_same_v<T, float>) f32(x);
                else if constexpr (std::is_same_v<T, std::string>) text(x);
                else if constexpr (std::is_same_v<T, Vec3>) vec(x);
                else if constexpr (std::is_same_v<T, Color>) {
                    f32(x.r);
                    f32(x.g);
                    f32(x.b);
                    f32(x.a);
                } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
                    const GameObject* o = x.get();
                    // The presence word keeps a null link apart from a link to an object with an
                    // empty name.
                    word(o ? 1 : 0);
                    if (o) text(o->name());
                } else if constexpr (std::is_same_v<T, Ref<Component>>) {
                    const Component* c = x.get();
                    word(c ? 1 : 0);
                    if (c) {
                        text(c->typeInfo().name);
                        text(c->gameObject().name());
                    }
                } else if constexpr (std::is_same_v<T, std::shared_ptr<AudioClip>> ||
                                     std::is_same_v<T, std::shared_ptr<Material>> ||
                                     std::is_same_v<T, std::shared_ptr<Texture>>) {
                    word(x ? 1 : 0);
                    if (x) text(x->name());
                } else if constexpr (std::is_same_v<T, FieldValue::List>) {
                    // The size marks where a nested list ends: [[1],[2]] and [[1,2]] hold the same
                    // numbers but hash differently.
                    word(x.size());
                    for (const FieldValue& e : x) value(e);
                }
                // Bindings are the scene data's own and never change; nothing for an empty value.
            },
            v.value);
    }
    std::uint64_t result() const { return h_; }

private:
    std::uint64_t h_ = 0x6d6f727068626f74ull;  // "morphbot"
};

}  // namespace

std::uint64_t worldHash(World& world) {
    Hasher h;
    h.text(world.activeSceneName());
    const Time::State t = world.time().state();
    h.f64(t.time);
    h.f64(t.unscaledTime);
    h.f64(t.accumulator);
    h.f32(t.timeScale);
    h.word(t.frameCount);
    h.word(t.fixedStepCount);
    const Random::State r = world.random().state();
    h.word(r.seed);
    h.word(r.s0);
    h.word(r.s1);
    const RunWideSnapshot run = takeRunWideSnapshot();
    h.word(static_cast<std::uint32_t>(run.playerHP));
    // Each flag has its own bit, so the four combinations give 0 to 3.
    h.word((run.gameplayback ? 1 : 0) | (run.starttimer ? 2 : 0));
    for (const Preferences::Entry& e : world.prefs().entries()) {
        h.text(e.key);
        if (e.kind == Preferences::Kind::Int) h.word(static_cast<std::uint32_t>(e.intValue));
        else h.f32(e.floatValue);
    }
    world.forEachObject([&h](GameObject& o) {
        h.text(o.name());
        h.text(o.tag());
        h.word((o.activeSelf() ? 1 : 0) | (o.isStatic() ? 2 : 0) | (o.destroyPending() ? 4 : 0));
        const Transform& tr = o.transform();
        h.vec(tr.localPosition());
        const Quat q = tr.localRotation();
        h.f32(q.x);
        h.f32(q.y);
        h.f32(q.z);
        h.f32(q.w);
        h.vec(tr.localScale());
        // The child count brings in the shape of the tree: A and then B give 1, 0 as parent and
        // child, but 0, 0 as siblings.
        h.word(tr.children().size());
        for (const auto& c : o.components()) {
            h.text(c->typeInfo().name);
            h.word(c->enabled() ? 1 : 0);
            // Only fields the type registers for reflection are seen here; other members can
            // differ without changing the hash.
            for (const FieldInfo* f : c->typeInfo().allFields()) h.value(f->get(*c));
        }
    });
    return h.result();
}

}  // namespace mb
