/*
 * Turns the static scene and the map's icons into plain lists of coloured triangles. The ground
 * half runs once per build: it walks the object tree, makes an outline for each renderer, sorts
 * them by height and joins them into one vertex list with a range and a box per footprint. The
 * per-frame half starts from a MinimapView, which picks the ranges near the frame and places the
 * icons and the arrow in pixels. Nothing here carries a depth, so the order within each list
 * decides what covers what.
 */
#include "engine/render/MinimapShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/Material.h"
#include "platform/Minimap.h"
#include "platform/Renderer.h"
#include "platform/World.h"

namespace mb {

namespace {

constexpr int kRoundSides = 10;  // a cylinder's or a sphere's footprint
const Color kOutline{0.05f, 0.06f, 0.08f, 0.9f};

// The height serves just to sort the footprints; the triangles themselves are flat.
struct Footprint {
    float top = 0;
    std::vector<MapVertex> triangles;
};

// A convex ring of world points as a fan of triangles on the ground (x, z).
void fan(std::vector<MapVertex>& out, const std::vector<Vec3>& ring, Color c) {
    // A ring of n points gives n - 2 triangles: 2 for a box, 8 for a round shape of 10 sides.
    // Writing the test as i + 1 < size keeps an empty ring from wrapping below zero.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i)
        for (const Vec3& p : {ring[0], ring[i], ring[i + 1]}) out.push_back({p.x, p.z, c});
}

// The outline is taken at the shape's middle height and each point goes through the full
// transform, so turned and scaled objects keep their true outline on the ground. A tilted object
// shows its middle section, not its whole silhouette.
Footprint footprintOf(const MeshRenderer& r, const Transform& t) {
    Footprint f;
    Vec3 h = r.size * 0.5f;
    if (r.mesh == Primitive::Plane) h.y = 0.0f;  // flat: its size's y is not a height
    // The world height of the middle of the top face: a box 4 high whose centre is at y = 2 gets
    // 4. On a tilted object a corner may stand higher.
    f.top = t.transformPoint(r.offset + Vec3{0, h.y, 0}).y;
    std::vector<Vec3> ring;
    const bool round = r.mesh == Primitive::Cylinder || r.mesh == Primitive::Sphere || r.mesh == Primitive::Capsule;
    if (round) {
        for (int i = 0; i < kRoundSides; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / kRoundSides;
            ring.push_back(t.transformPoint(r.offset + Vec3{h.x * std::cos(a), 0, h.z * std::sin(a)}));
        }
    } else {
        for (Vec3 corner : {Vec3{-h.x, 0, -h.z}, Vec3{h.x, 0, -h.z}, Vec3{h.x, 0, h.z}, Vec3{-h.x, 0, h.z}})
            ring.push_back(t.transformPoint(r.offset + corner));
    }
    // A renderer without a material is drawn white.
    Color c = r.material ? r.material->color : Color{1, 1, 1, 1};
    c.a = 1.0f;
    fan(f.triangles, ring, c);
    return f;
}

// An inactive object ends the walk for its whole subtree. Being static passes down: a child under
// a static parent is collected even if it is not marked itself.
void collect(GameObject& o, bool staticAbove, std::vector<Footprint>& out) {
    if (!o.activeInHierarchy()) return;
    const bool isStatic = staticAbove || o.isStatic();
    if (isStatic)
        for (const auto& c : o.components()) {
            auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (r && r->enabled()) out.push_back(footprintOf(*r, o.transform()));
        }
    for (Transform* child : o.transform().children()) collect(child->gameObject(), isStatic, out);
}

// A convex outline of `n` corners, scaled by `k`, turned by `angle` (radians, counter-clockwise)
// and placed at (x, y), as a fan of triangles.
void shape(std::vector<MapVertex>& out, float x, float y, float angle, const Vec3* corners, int n, float k, Color c) {
    // The corners are scaled first, then turned, then moved, so the angle turns the shape about
    // its own origin and not about the screen's.
    const float cs = std::cos(angle), sn = std::sin(angle);
    auto at = [&](int i) {
        const Vec3 p = corners[i] * k;
        return MapVertex{x + p.x * cs - p.y * sn, y + p.x * sn + p.y * cs, c};
    };
    for (int i = 1; i + 1 < n; ++i) {
        out.push_back(at(0));
        out.push_back(at(i));
        out.push_back(at(i + 1));
    }
}

// Each of the 12 sides is a quad of two triangles between the two circles, so the hole is left
// undrawn and the map shows through it.
void ringShape(std::vector<MapVertex>& out, float x, float y, float outer, float inner, Color c) {
    constexpr int sides = 12;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.0f * kPi * static_cast<float>(i) / sides, a1 = 2.0f * kPi * static_cast<float>(i + 1) / sides;
        MapVertex o0{x + outer * std::cos(a0), y + outer * std::sin(a0), c}, o1{x + outer * std::cos(a1), y + outer * std::sin(a1), c};
        MapVertex i0{x + inner * std::cos(a0), y + inner * std::sin(a0), c}, i1{x + inner * std::cos(a1), y + inner * std::sin(a1), c};
        for (const MapVertex& v : {o0, o1, i1, o0, i1, i0}) out.push_back(v);
    }
}

// Each shape is drawn twice, first a slightly larger dark copy and then the coloured one over it,
// which leaves a rim. The rim is a fixed number of pixels and does not grow with the icon.
void icon(std::vector<MapVertex>& out, const MinimapIcon& i, float x, float y, float size) {
    const float r = size * 0.5f;
    static const Vec3 square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    switch (i.shape) {
        case MinimapIcon::Shape::Diamond:
            // The square's corners lie at a distance of 1.41 times the scale. For a size of 20, r
            // is 10 and the scale 7.5, so the diamond's tips reach 10.6 pixels, close to the half
            // side of a square icon.
            shape(out, x, y, kPi / 4, square, 4, r * 0.75f + 1.5f, kOutline);
            shape(out, x, y, kPi / 4, square, 4, r * 0.75f, i.color);
            break;
        case MinimapIcon::Shape::Square:
            shape(out, x, y, 0, square, 4, r + 1.5f, kOutline);
            shape(out, x, y, 0, square, 4, r, i.color);
            break;
        case MinimapIcon::Shape::Ring:
            // For a size of 20 the dark ring runs from 3.5 to 11.5 pixels and the coloured one
            // from 4.5 to 10, so a rim shows on both sides.
            ringShape(out, x, y, r + 1.5f, r * 0.45f - 1.0f, kOutline);
            ringShape(out, x, y, r, r * 0.45f, i.color);
            break;
    }
}

}  // namespace

MapWorld staticWorldFootprints(World& world) {
    std::vector<Footprint> found;
    for (GameObject* root : world.roots()) collect(*root, false, found);
    // The stable sort keeps footprints of equal height in the order of the tree walk, so which of
    // them lies on top does not depend on the sort's inner workings.
    std::stable_sort(found.begin(), found.end(), [](const Footprint& a, const Footprint& b) { return a.top < b.top; });
    MapWorld out;
    for (const Footprint& f : found) {
        if (f.triangles.empty()) continue;
        // The box starts at the first vertex, which is why empty footprints are skipped above. The
        // range starts at the current end of the joined list, so it must be read before the
        // triangles are appended.
        MapWorld::Piece p{f.triangles[0].x, f.triangles[0].x, f.triangles[0].y, f.triangles[0].y,
                          static_cast<std::uint32_t>(out.vertices.size()), static_cast<std::uint32_t>(f.triangles.size())};
        for (const MapVertex& v : f.triangles) {
            p.minX = std::min(p.minX, v.x);
            p.maxX = std::max(p.maxX, v.x);
            // A MapVertex has no z: on the ground its y holds the world z.
            p.minZ = std::min(p.minZ, v.y);
            p.maxZ = std::max(p.maxZ, v.y);
        }
        out.pieces.push_back(p);
        out.vertices.insert(out.vertices.end(), f.triangles.begin(), f.triangles.end());
    }
    return out;
}

void visibleFootprints(const MapWorld& world, const MinimapView& view, std::vector<std::uint32_t>& out) {
    out.clear();
    // Whichever way the map turns, the frame lies within this far of its middle.
    const float reach = 0.5f * std::sqrt(view.frameWidth * view.frameWidth + view.frameHeight * view.frameHeight) /
                        std::max(view.pixelsPerMetre, 1e-6f);
    // A frame of 300 by 400 pixels at 2 pixels per metre has a half diagonal of 250 pixels, so
    // reach is 125 metres. The test is a square of that half side and may keep footprints just
    // outside the frame, which the renderer's scissor cuts off. Going through the pieces in order
    // keeps the lower ones first.
    for (const MapWorld::Piece& p : world.pieces) {
        if (p.maxX < view.centreX - reach || p.minX > view.centreX + reach || p.maxZ < view.centreZ - reach ||
            p.minZ > view.centreZ + reach)
            continue;
        for (std::uint32_t i = 0; i < p.count; ++i) out.push_back(p.first + i);
    }
}

MinimapView MinimapView::of(const Minimap& map, float x, float y, float width, float height) {
    MinimapView v;
    const Transform* t = map.target();
    // Without a target the map is centred on its own object and is not turned.
    Vec3 centre = t ? t->position() : map.transform().position();
    v.centreX = centre.x;
    v.centreZ = centre.z;
    if (map.rotateWithTarget && t) {
        Vec3 f = t->forward();
        // The heading is measured from +z towards +x. Facing +x gives a quarter turn, which brings
        // a point 10 metres ahead straight above the middle. A forward that is almost vertical has
        // no usable heading, so the turn stays 0.
        if (f.x * f.x + f.z * f.z > 1e-8f) v.rotation = std::atan2(f.x, f.z);
    }
    // The range is the distance from the middle to the top edge in metres, taken as at least 1: a
    // frame 200 pixels high with a range of 50 gets 2 pixels per metre. The width has no say in
    // the scale.
    v.pixelsPerMetre = height / (2.0f * std::max(map.range, 1.0f));
    v.frameX = x;
    v.frameY = y;
    v.frameWidth = width;
    v.frameHeight = height;
    return v;
}

Vec3 MinimapView::toScreen(Vec3 p) const {
    const float dx = p.x - centreX, dz = p.z - centreZ;
    const float cs = std::cos(rotation), sn = std::sin(rotation);
    return {frameX + frameWidth * 0.5f + (dx * cs - dz * sn) * pixelsPerMetre,
            frameY + frameHeight * 0.5f + (dx * sn + dz * cs) * pixelsPerMetre, 0};
}

void minimapOverlay(const Minimap& map, const MinimapView& view, float uiScale, std::vector<MapVertex>& out) {
    out.clear();
    const float midX = view.frameX + view.frameWidth * 0.5f, midY = view.frameY + view.frameHeight * 0.5f;
    for (const MinimapIcon& i : map.icons()) {
        const GameObject* o = i.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const float size = i.size * uiScale;
        Vec3 s = view.toScreen(o->transform().position());
        // Out of the frame: along the line from the middle to the edge, inset by the icon's size.
        const float halfW = std::max(view.frameWidth * 0.5f - size * 0.6f, 0.0f);
        const float halfH = std::max(view.frameHeight * 0.5f - size * 0.6f, 0.0f);
        float dx = s.x - midX, dy = s.y - midY;
        // The larger share of the way to the edge, with 1 on the edge itself. With halves of 90
        // and 40, an icon at (180, 20) from the middle gives 2 and is pulled in to (90, 10), which
        // keeps its direction. A half of zero is left out to avoid dividing by it.
        float over = std::max(halfW > 0 ? std::fabs(dx) / halfW : 0.0f, halfH > 0 ? std::fabs(dy) / halfH : 0.0f);
        if (over > 1.0f) {
            if (!i.keepOnEdge) continue;
            dx /= over;
            dy /= over;
        }
        icon(out, i, midX + dx, midY + dy, size);
    }
    // The player, last: an arrow pointing along its heading.
    if (const Transform* t = map.target()) {
        Vec3 f = t->forward();
        float heading = f.x * f.x + f.z * f.z > 1e-8f ? std::atan2(f.x, f.z) : 0.0f;
        // On the screen the arrow turns clockwise by the heading less the map's own turn.
        float angle = view.rotation - heading;
        // On a map that turns with its target the two angles cancel and the arrow points straight
        // up. On a fixed map a target facing +x gives minus a quarter turn, so the arrow points
        // right.
        Vec3 at = view.toScreen(t->position());
        // Concave at its back: two triangles, tip-left-notch and tip-notch-right.
        static const Vec3 left[3] = {{0, 1.1f, 0}, {-0.75f, -0.8f, 0}, {0, -0.35f, 0}};
        static const Vec3 right[3] = {{0, 1.1f, 0}, {0, -0.35f, 0}, {0.75f, -0.8f, 0}};
        const float s = 8.0f * uiScale;
        // The dark pair comes first so that the coloured arrow covers its middle. At a uiScale of
        // 1 the tips lie 11 and 8.8 pixels from the target's point.
        for (auto [k, c] : {std::pair{s + 2.0f, kOutline}, std::pair{s, map.playerColor}}) {
            shape(out, at.x, at.y, angle, left, 3, k, c);
            shape(out, at.x, at.y, angle, right, 3, k, c);
        }
    }
}

}  // namespace mb
