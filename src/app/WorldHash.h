#pragma once
// A hash of the world's state, for a replay to compare with the one recorded: the scene, the
// clocks and the random generator, the run-wide values, every stored value, and every object in
// scene order (name, tag, flags, local pose) with every component's enabled flag and fields.
// Links count by what they point at (present or not, and its name), never by address, so the
// same game in another process hashes the same.

#include <cstdint>

namespace mb {

class World;

std::uint64_t worldHash(World& world);

}  // namespace mb
