#pragma once
// What the minimap draws, as flat coloured triangles, without any GL:
//   - the static world seen from above: every enabled mesh renderer of an active object that is
//     static (or under a static parent) as its footprint on the ground, in its material's colour,
//     lower things first so that blocks lie over pavements over roads (world x and z, metres);
//   - the overlay of one frame: the player's arrow in the middle, turned to its heading, and the
//     minimap's icons (screen pixels, origin bottom left).
// MinimapView says how the world maps into the frame's rectangle.

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace mb {

class Minimap;
class World;

struct MapVertex {
    float x = 0, y = 0;
    Color color;
};

// The static world's footprints, as triangles in world x (right) and z (up): `vertices` holds
// them all, `pieces` says where each footprint's triangles lie and the box round it, in the order
// they are drawn.
struct MapWorld {
    struct Piece {
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        std::uint32_t first = 0, count = 0;  // in `vertices`
    };
    std::vector<MapVertex> vertices;
    std::vector<Piece> pieces;
};
MapWorld staticWorldFootprints(World& world);

// Where the map's middle lies and how it turns and scales into the frame.
struct MinimapView {
    float centreX = 0, centreZ = 0;  // the world point in the middle of the frame
    float rotation = 0;              // radians the world turns (counter-clockwise) on the screen
    float pixelsPerMetre = 1;
    float frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;  // pixels, origin bottom left

    // The view of `map` into a frame of that rectangle and scale (pixels per reference pixel).
    static MinimapView of(const Minimap& map, float x, float y, float width, float height);
    // A world point on the screen (pixels).
    Vec3 toScreen(Vec3 world) const;
};

// The vertices (as indices into `world.vertices`) of the footprints that reach into the view's
// frame, in drawing order, into `out` (cleared first): a frame draws only what it shows.
void visibleFootprints(const MapWorld& world, const MinimapView& view, std::vector<std::uint32_t>& out);

// The icons and the player's arrow (last, on top), in screen pixels, into `out` (cleared first).
// `uiScale` scales the icons' sizes.
void minimapOverlay(const Minimap& map, const MinimapView& view, float uiScale, std::vector<MapVertex>& out);

}  // namespace mb
