#pragma once
// The triangle meshes of the primitive shapes, built on the CPU. Each shape fits a box of the
// given size centred on the origin:
//   Box       the box itself;
//   Cylinder  upright (along y), its diameters size.x and size.z;
//   Sphere    an ellipsoid with those diameters;
//   Capsule   upright, radius half the smaller of size.x and size.z, size.y end to end;
//   Plane     a flat rectangle size.x by size.z facing +y (size.y is ignored);
//   Wedge     a ramp on a size.x by size.z base that rises towards +z to height size.y.
// Flat faces get face normals (the low-poly look); round sides get smooth ones.

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"

namespace mb {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
    Vec3 boundsMin, boundsMax;
};

// How many pieces each flat face of a box or a plane is cut into along x, y and z (1 to kMaxCells):
// the renderer cuts large faces so that what it works out per vertex (the fog) stays right across
// them. The other shapes ignore it.
struct MeshCells {
    int x = 1, y = 1, z = 1;
};
constexpr int kMaxCells = 32;

// The unit mesh of a shape (size 1,1,1), to be scaled by the size; the capsule, whose caps must
// stay round, is built at its real size. `coarse` round shapes (cylinder, sphere, capsule) go round
// in half the pieces, for where they stand small in the view.
MeshData buildPrimitive(Primitive shape, Vec3 size = Vec3::one(), MeshCells cells = {}, bool coarse = false);
// Whether the shape goes round (and has a coarse mesh).
bool primitiveIsRound(Primitive shape);
// Whether the shape's mesh depends on the size beyond a plain scale.
bool primitiveNeedsSize(Primitive shape);

}  // namespace mb
