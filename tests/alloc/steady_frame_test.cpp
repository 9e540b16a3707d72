// A steady frame allocates nothing: after the scene has settled, 100 frames of the playground and
// of the play scene make no heap allocation at all. Every operator new of this program is counted
// (the test program is its own, so the counting stays out of the other suites).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "app/Game.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace {

bool counting = false;
long allocations = 0;

void* allocate(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t n, std::align_val_t a) {
    if (counting) ++allocations;
    std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return allocate(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return allocate(n); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace mb {
namespace {

constexpr int kWarmUpFrames = 600;  // ten seconds of play: starts, first delayed calls, typing
constexpr int kCountedFrames = 100;
constexpr float kStep = 1.0f / 60.0f;

// The shipped scenes as they open (the play scene with its briefing over the running city), and a
// level under way: the mission started as the briefing's button does, the robot walking up the
// avenue (the vehicles in reach looked up, the bodies kept inside the world's bounds every frame).
TEST(SteadyFrame, AllocatesNothingInTheShippedScenes) {
    struct Case {
        const char* scene;
        bool underWay;
    };
    for (const Case& c : {Case{"playground", false}, Case{"gameplay", false}, Case{"gameplay", true}}) {
        const std::string scene = std::string(c.scene) + (c.underWay ? ", under way" : "");
        SCOPED_TRACE(scene);
        GameOptions options;
        options.assetDir = MB_ASSET_DIR;
        options.scene = c.scene;
        options.memoryPrefs = true;
        Game game(options, [](Log::Level, const std::string&) {});
        std::string error;
        ASSERT_TRUE(game.openAssets(error) && game.loadFirstScene(error)) << error;
        World& world = game.world();
        if (c.underWay) {
            world.frame(kStep);
            for (Button* b : world.findAll<Button>())
                if (b->gameObject().name() == "Start" && b->gameObject().activeInHierarchy()) b->click();
            world.service<Input>().setAxis(Axis::Move, {0.3f, 1.0f});
        }
        for (int i = 0; i < kWarmUpFrames; ++i) world.frame(kStep);

        int framesThatAllocated = 0, firstFrame = -1;
        allocations = 0;
        for (int i = 0; i < kCountedFrames; ++i) {
            long before = allocations;
            counting = true;
            world.frame(kStep);
            counting = false;
            if (allocations != before) {
                ++framesThatAllocated;
                if (firstFrame < 0) firstFrame = i;
            }
        }
        EXPECT_EQ(allocations, 0) << "the scene \"" << scene << "\" allocated " << allocations << " times in "
                                  << framesThatAllocated << " of " << kCountedFrames << " steady frames (the first "
                                  << "one " << firstFrame << " frames after " << kWarmUpFrames << " warm-up frames)";
    }
}

}  // namespace
}  // namespace mb
