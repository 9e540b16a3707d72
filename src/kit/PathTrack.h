#pragma once
// The line a path mover follows: the path's corner points joined by straight pieces, every corner
// rounded off by an arc of about `cornerRadius` (less where the pieces beside it are short), so
// that what follows it turns smoothly. Distances are metres along the line from the first point;
// a looped line wraps round, an open one ends at its last point.
//
//   std::string why;
//   std::optional<PathTrack> track = PathTrack::build(points, true, 4.0f, why);
//   std::size_t cursor = 0;
//   PathTrack::Sample s = track->at(12.5f, cursor);   // position, heading, segment
//
// Points that repeat the one before them are dropped (a loop's last point may repeat its first);
// fewer than two different points make no track.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace mb {

class PathTrack {
public:
    struct Sample {
        Vec3 position;
        Vec3 direction;    // unit, the way the line goes here
        int segment = 0;   // index of the path segment (from point i to point i + 1)
    };

    // `dropped` (optional) gets the number of repeated points left out.
    static std::optional<PathTrack> build(const std::vector<Vec3>& points, bool loop, float cornerRadius,
                                          std::string& problem, int* dropped = nullptr);

    float length() const { return distances_.back(); }
    bool loop() const { return loop_; }
    // A distance brought onto the line: wrapped on a loop, clamped on an open line.
    float normalise(float distance) const;
    // The line at `distance` (normalised first). `cursor` remembers where the last look-up was,
    // so that moving along costs little; start it at 0.
    Sample at(float distance, std::size_t& cursor) const;

private:
    std::vector<Vec3> points_;        // the sampled line
    std::vector<Vec3> tangents_;      // unit heading at each sample
    std::vector<float> distances_;    // from the start, per sample
    std::vector<int> segments_;       // path segment of the piece from sample i to i + 1
    bool loop_ = false;
};

}  // namespace mb
