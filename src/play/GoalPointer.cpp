/*
 * Projects the goal's position onto the HUD every frame and puts the tag there. lateUpdate() asks
 * the beacon for the object it shows, takes it into the camera's space and turns it into fractions
 * of the screen; an ellipse test then chooses between a tag under the goal and an arrow on the
 * ellipse. Both branches end in place(), which moves the rect, and say(), which writes the words
 * and shows the body. start() gathers the cameras that view() falls back on.
 */
#include "play/GoalPointer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Camera.h"
#include "platform/Reflection.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/World.h"
#include "play/GoalBeacon.h"
#include "play/PlayerView.h"

namespace mb {

namespace {

constexpr float kAimHeight = 0.5f;  // metres over the goal's position: what must be in view
constexpr float kTagDrop = -24.0f;  // reference pixels from that point down to the tag

}  // namespace

const char* GoalPointer::arrowFor(float dx, float dy) {
    // Counter-clockwise from the right, 45 degrees each.
    static const char* const arrows[8] = {"\u25B6", "\u25E5", "\u25B2", "\u25E4", "\u25C0", "\u25E3", "\u25BC", "\u25E2"};
    // No direction has no angle, so it gets the down arrow.
    if (dx == 0.0f && dy == 0.0f) return arrows[6];
    int sector = static_cast<int>(std::lround(std::atan2(dy, dx) / (kPi / 4.0f)));
    // sector runs from -4 to 4 and % keeps the sign, hence the added 8: straight down gives -2,
    // then 6.
    return arrows[((sector % 8) + 8) % 8];
}

std::string GoalPointer::distanceText(float metres) {
    char buffer[32];
    // From 999.5 on, "%.0f" would round up to "1000 m", so kilometres take over there: 999.4 gives
    // "999 m", 999.5 gives "1.0 km".
    if (metres < 999.5f) std::snprintf(buffer, sizeof buffer, "%.0f m", std::max(metres, 0.0f));
    else std::snprintf(buffer, sizeof buffer, "%.1f km", metres / 1000.0f);
    return buffer;
}

void GoalPointer::start() { cameras_ = sceneCameras(world()); }

Camera* GoalPointer::view() {
    if (Camera* c = camera.get(); c && c->enabled() && c->gameObject().activeInHierarchy()) return c;
    return playerView(cameras_);
}

void GoalPointer::hide() {
    onEdge = false;
    if (GameObject* b = body.get(); b && b->activeSelf()) b->setActive(false);
}

void GoalPointer::place(float x, float y, float lift) {
    UiRect* r = gameObject().getComponent<UiRect>();
    if (!r) return;
    r->anchorMin = r->anchorMax = {x, y, 0.0f};
    r->anchoredPosition = {0.0f, lift, 0.0f};
}

void GoalPointer::say(const std::string& words, Color colour) {
    // Words are set only where they differ; the colour goes to the text alone, so the shadow keeps
    // its own.
    for (Text* t : {text.get(), shadow.get()})
        if (t && t->text() != words) t->setText(words);
    if (Text* t = text.get()) t->color = colour;
    if (GameObject* b = body.get(); b && !b->activeSelf()) b->setActive(true);
}

void GoalPointer::lateUpdate() {
    GoalBeacon* b = beacon.get();
    GameObject* goal = b ? b->shownTarget() : nullptr;
    Camera* cam = goal ? view() : nullptr;
    if (!cam) {
        hide();
        return;
    }
    const float screenW = static_cast<float>(std::max(world().gui().screenWidth(), 1));
    const float screenH = static_cast<float>(std::max(world().gui().screenHeight(), 1));
    const float vx = cam->viewportX, vy = cam->viewportY;
    const float vw = std::max(cam->viewportWidth, 1e-3f), vh = std::max(cam->viewportHeight, 1e-3f);
    const float aspect = (vw * screenW) / (vh * screenH);
    const Transform& ct = cam->transform();
    const Vec3 aim = goal->transform().position() + Vec3{0.0f, kAimHeight, 0.0f};
    const Vec3 local = ct.rotation().inverse() * (aim - ct.position());
    // Half the vertical angle; the clamp keeps the tangent finite and above zero, as the
    // projection divides by it.
    const float tanY = std::tan(std::clamp(cam->fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad);

    const float d = b->distance();
    const std::string distance = d >= 0.0f ? distanceText(d) : std::string();  // short: no allocation
    const Color colour = b->colorOf(b->kind);
    // The floor of 0.01 keeps local.z clear of zero in the divisions below, even with a near plane
    // at 0.
    const bool inFront = local.z > std::max(cam->nearClip, 0.01f);
    // Where it projects, in fractions of the screen (origin bottom left).
    float fx = 0.5f, fy = 0.5f;
    if (inFront) {
        // In a full-screen 16:9 view of 60 degrees, a point 2 right and 10 ahead lands at 0.5 +
        // 0.5 * 2 / (10 * 0.577 * 1.778) = 0.597.
        fx = vx + (0.5f + 0.5f * local.x / (local.z * tanY * aspect)) * vw;
        fy = vy + (0.5f + 0.5f * local.y / (local.z * tanY)) * vh;
    }
    // Inside the ellipse: x and y from the middle, in units of its radii.
    auto across = [&](float x, float y) {
        const float ex = (x - 0.5f) / std::max(radiusX, 1e-3f), ey = (y - 0.5f) / std::max(radiusY, 1e-3f);
        return std::sqrt(ex * ex + ey * ey);
    };
    if (inFront && across(fx, fy) <= 1.0f) {
        onEdge = false;
        const std::string& verb = b->kind == GoalKind::Vehicle ? vehicleText : b->kind == GoalKind::Zone ? zoneText : enemyText;
        words_.assign("\u25B2 ");
        words_ += verb;
        if (!distance.empty()) words_.append("  ").append(distance);
        place(fx, fy, kTagDrop);
        say(words_, colour);
        return;
    }

    // Elsewhere: the direction on the screen (pixels), from the middle; behind the camera, down
    // towards its side.
    float dx = (fx - 0.5f) * screenW, dy = (fy - 0.5f) * screenH;
    if (!inFront) {
        // Only the ratio of dx to dy counts, since k rescales both. dy is never above zero here: x
        // 4, z -10 gives (4, -11), the down arrow.
        dx = local.x;
        dy = -std::fabs(local.z) - std::fabs(local.x) * 0.25f;
    }
    // A zero direction would make across() zero and k a division by zero.
    if (std::fabs(dx) < 1e-4f && std::fabs(dy) < 1e-4f) dy = -1.0f;
    // Along that line onto the ellipse.
    const float k = 1.0f / across(0.5f + dx / screenW, 0.5f + dy / screenH);
    onEdge = true;
    place(0.5f + dx / screenW * k, 0.5f + dy / screenH * k, 0.0f);
    words_.assign(arrowFor(dx, dy));
    if (!distance.empty()) words_.append("  ").append(distance);
    say(words_, colour);
}

void GoalPointer::reflect(TypeBuilder<GoalPointer>& t) {
    t.executionOrder(kExecutionOrder)
        .field("beacon", &GoalPointer::beacon)
        .field("body", &GoalPointer::body)
        .field("text", &GoalPointer::text)
        .field("shadow", &GoalPointer::shadow)
        .field("camera", &GoalPointer::camera)
        .field("radiusX", &GoalPointer::radiusX)
        .field("radiusY", &GoalPointer::radiusY)
        .field("vehicleText", &GoalPointer::vehicleText)
        .field("zoneText", &GoalPointer::zoneText)
        .field("enemyText", &GoalPointer::enemyText)
        .field("onEdge", &GoalPointer::onEdge);
}

}  // namespace mb
