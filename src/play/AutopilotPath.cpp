/*
 * Looks for a way across flat ground for a body of some width and returns the corners it has to
 * pass. findGroundPath tries the straight line first; when that is blocked it runs A* over the
 * cells, walks the links back from goal to start and drops the points a straight line can skip.
 * Grid answers what is free and remembers each cell's answer for one call, so colliders count as
 * standing still during a search.
 */
#include "play/AutopilotPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>

#include "platform/Physics.h"

namespace mb {
namespace {

struct Cell {
    int x = 0, z = 0;
    bool operator==(const Cell&) const = default;
};

// The unsigned cast keeps a negative z out of the upper half: z = -1 becomes 0xFFFFFFFF in the low
// 32 bits, so x stays intact and two different cells never share a key.
std::int64_t key(Cell c) { return (static_cast<std::int64_t>(c.x) << 32) ^ static_cast<std::uint32_t>(c.z); }

class Grid {
public:
    Grid(Physics& physics, const PathQuery& q) : physics_(physics), q_(q) {
        minX_ = std::min(q.from.x, q.to.x) - q.margin;
        maxX_ = std::max(q.from.x, q.to.x) + q.margin;
        minZ_ = std::min(q.from.z, q.to.z) - q.margin;
        maxZ_ = std::max(q.from.z, q.to.z) + q.margin;
    }

    Cell cellOf(Vec3 p) const {
        // Floor rather than a plain cast, which rounds toward zero: with 2 m cells, x = -1 belongs
        // to cell -1, but a cast would put it in cell 0.
        return {static_cast<int>(std::floor(p.x / q_.cell)), static_cast<int>(std::floor(p.z / q_.cell))};
    }
    Vec3 centre(Cell c) const {
        return {(static_cast<float>(c.x) + 0.5f) * q_.cell, q_.from.y, (static_cast<float>(c.z) + 0.5f) * q_.cell};
    }
    bool inside(Cell c) const {
        Vec3 p = centre(c);
        return p.x >= minX_ && p.x <= maxX_ && p.z >= minZ_ && p.z <= maxZ_;
    }
    bool freeAt(Vec3 p) {
        // The sphere is lifted until its lowest point is at least 0.25 m above p: clearance 1 and
        // height 1.2 put the centre 1.25 up.
        for (Collider* c : physics_.overlapSphere({p.x, p.y + std::max(q_.height, q_.clearance + 0.25f), p.z}, q_.clearance))
            if (!q_.ignore || !q_.ignore(*c)) return false;
        return true;
    }
    bool free(Cell c) {
        auto [it, fresh] = free_.try_emplace(key(c), false);
        if (fresh) it->second = inside(c) && freeAt(centre(c));
        return it->second;
    }
    // A straight line between two points that a body of the clearance can take.
    bool clearLine(Vec3 a, Vec3 b) {
        Vec3 d = b - a;
        d.y = 0;
        float length = d.length();
        // Samples lie less than half a cell apart: 5 m with 2 m cells gives 6 steps of about 0.83
        // m. The start point itself is not tested.
        int samples = static_cast<int>(length / (q_.cell * 0.5f)) + 1;
        for (int i = 1; i <= samples; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(samples);
            if (!freeAt(a + d * t)) return false;
        }
        return true;
    }
    // The nearest free cell to `c`, searched in growing rings.
    std::optional<Cell> nearestFree(Cell c) {
        for (int r = 0; r <= 6; ++r)
            for (int dx = -r; dx <= r; ++dx)
                for (int dz = -r; dz <= r; ++dz) {
                    if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
                    Cell n{c.x + dx, c.z + dz};
                    if (free(n)) return n;
                }
        return std::nullopt;
    }

private:
    Physics& physics_;
    const PathQuery& q_;
    float minX_, maxX_, minZ_, maxZ_;
    std::unordered_map<std::int64_t, bool> free_;
};

}  // namespace

std::vector<Vec3> findGroundPath(Physics& physics, const PathQuery& q) {
    Grid grid(physics, q);
    if (grid.clearLine(q.from, q.to)) return {q.to};

    std::optional<Cell> start = grid.nearestFree(grid.cellOf(q.from));
    std::optional<Cell> goal = grid.nearestFree(grid.cellOf(q.to));
    if (!start || !goal) return {};

    // A* over the eight neighbours; diagonal moves only past two free sides.
    struct Open {
        float f;
        Cell c;
        bool operator>(const Open& o) const { return f > o.f; }
    };
    auto h = [&](Cell c) { return std::hypot(static_cast<float>(c.x - goal->x), static_cast<float>(c.z - goal->z)); };
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    std::unordered_map<std::int64_t, float> cost;
    std::unordered_map<std::int64_t, Cell> cameFrom;
    open.push({h(*start), *start});
    cost[key(*start)] = 0;
    int visited = 0;
    bool found = false;
    while (!open.empty() && visited < q.maxCells) {
        Cell c = open.top().c;
        open.pop();
        ++visited;
        if (c == *goal) {
            found = true;
            break;
        }
        // A cell can wait in the queue more than once, because a cheaper way pushes it again;
        // reading the cost from the map makes the lowest one known count.
        float here = cost[key(c)];
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                if (!dx && !dz) continue;
                Cell n{c.x + dx, c.z + dz};
                if (!grid.free(n)) continue;
                if (dx && dz && (!grid.free({c.x + dx, c.z}) || !grid.free({c.x, c.z + dz}))) continue;
                float g = here + ((dx && dz) ? 1.4142f : 1.0f);
                auto it = cost.find(key(n));
                if (it != cost.end() && it->second <= g) continue;
                cost[key(n)] = g;
                cameFrom[key(n)] = c;
                open.push({g + h(n), n});
            }
    }
    if (!found) return {};

    std::vector<Vec3> cells;
    for (Cell c = *goal; !(c == *start); c = cameFrom[key(c)]) cells.push_back(grid.centre(c));
    std::reverse(cells.begin(), cells.end());
    cells.push_back(q.to);

    // Keep only the corners: from each point, the farthest later one in a straight free line.
    std::vector<Vec3> path;
    Vec3 at = q.from;
    std::size_t i = 0;
    while (i < cells.size()) {
        std::size_t far = i;
        // Tries the last point first and works back to i + 1. When none can be reached in a
        // straight line, far stays i and the next point is taken, so the loop still moves on.
        for (std::size_t j = cells.size(); j-- > i + 1;)
            if (grid.clearLine(at, cells[j])) {
                far = j;
                break;
            }
        path.push_back(cells[far]);
        at = cells[far];
        i = far + 1;
    }
    return path;
}

}  // namespace mb
