/*
 * Turns a list of points into a track that can be sampled by distance. build drops repeated
 * points, rounds the corners into short straight pieces and fills parallel arrays with one
 * position, segment, running distance and heading per sample. at then brings a distance into range
 * through normalise, finds the piece that holds it and blends between that piece's two ends.
 * Segment numbers count the points that were kept, not those passed in.
 */
#include "kit/PathTrack.h"

#include <algorithm>
#include <cmath>

namespace mb {

namespace {

constexpr float kSamePoint = 1e-3f;       // metres: closer points count as one
constexpr float kStraight = 0.5f * kDegToRad;  // a turn below this is no corner
constexpr float kReversal = 170.0f * kDegToRad;  // a turn beyond this goes back the same way: no arc
constexpr float kDegreesPerPiece = 6.0f;  // arc samples

// A Bezier curve that leaves a toward the control point and reaches b coming from it, so an arc
// joins the straight parts without a kink.
Vec3 quadratic(Vec3 a, Vec3 control, Vec3 b, float t) {
    float u = 1.0f - t;
    return a * (u * u) + control * (2.0f * u * t) + b * (t * t);
}

}  // namespace

std::optional<PathTrack> PathTrack::build(const std::vector<Vec3>& input, bool loop, float cornerRadius,
                                          std::string& problem, int* dropped) {
    std::vector<Vec3> p;
    for (Vec3 v : input) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            problem = "a point is not a finite number";
            return std::nullopt;
        }
        // Compared with the last point kept, so that neighbours lie far enough apart for the
        // corner code to divide by their distance.
        if (p.empty() || distance(p.back(), v) > kSamePoint) p.push_back(v);
    }
    // A loop closes by itself; a last point that repeats the first would make a segment without
    // length.
    if (loop && p.size() > 1 && distance(p.front(), p.back()) <= kSamePoint) p.pop_back();
    if (dropped) *dropped = static_cast<int>(input.size() - p.size());
    if (p.size() < 2) {
        problem = "a path needs at least two different points, found " + std::to_string(p.size());
        return std::nullopt;
    }
    // Written as a negation so that NaN becomes 0 too, not just negative values.
    if (!(cornerRadius >= 0.0f)) cornerRadius = 0.0f;

    const std::size_t n = p.size();
    const std::size_t segmentCount = loop ? n : n - 1;
    auto next = [&](std::size_t i) { return (i + 1) % n; };

    PathTrack t;
    t.loop_ = loop;
    auto add = [&](Vec3 v, int segment) {
        // Merging keeps the earlier position but takes the later segment, since the track goes on
        // from here in that one.
        if (!t.points_.empty() && distance(t.points_.back(), v) <= kSamePoint) {
            t.segments_.back() = segment;
            return;
        }
        t.points_.push_back(v);
        t.segments_.push_back(segment);
    };

    // Corner i sits at point i, between segment i - 1 (coming in) and segment i (going out).
    auto corner = [&](std::size_t i) {
        std::size_t before = (i + n - 1) % n;
        Vec3 in = p[i] - p[before], out = p[next(i)] - p[i];
        float inLength = in.length(), outLength = out.length();
        Vec3 u = in / inLength, v = out / outLength;
        float angle = std::acos(std::clamp(dot(u, v), -1.0f, 1.0f));
        int inSegment = static_cast<int>(before), outSegment = static_cast<int>(i);
        // Near a full reversal the tangent below grows without bound, so the bare point is used.
        if (angle < kStraight || angle > kReversal) {  // straight on, or straight back the same way
            add(p[i], outSegment);
            return;
        }
        // A radius of 10 at a right angle cuts 10 metres off both sides. Half of each segment is
        // the most a corner may take, so that the arcs at its two ends cannot overlap: a 12 metre
        // segment allows 6.
        float trim = std::min({cornerRadius * std::tan(0.5f * angle), 0.5f * inLength,
                               0.5f * outLength});
        Vec3 a = p[i] - u * trim, b = p[i] + v * trim;
        // A turn of 45 degrees gives 8 pieces; a slight one still gets 2.
        int pieces = std::max(2, static_cast<int>(std::ceil(angle * kRadToDeg / kDegreesPerPiece)));
        for (int k = 0; k <= pieces; ++k) {
            float s = static_cast<float>(k) / static_cast<float>(pieces);
            add(quadratic(a, p[i], b, s), s < 0.5f ? inSegment : outSegment);
        }
    };

    if (loop) {
        // When the first point is rounded, distance 0 of a loop is where its arc begins, still on
        // the last segment, and not the point itself.
        for (std::size_t i = 0; i < n; ++i) corner(i);
        add(t.points_.front(), t.segments_.back());  // closes the loop
    } else {
        add(p[0], 0);
        for (std::size_t i = 1; i + 1 < n; ++i) corner(i);
        add(p[n - 1], static_cast<int>(segmentCount) - 1);
    }
    // No piece starts at the last sample, so it takes the segment of the piece that ends there.
    t.segments_.back() = t.segments_.size() > 1 ? t.segments_[t.segments_.size() - 2] : 0;

    t.distances_.assign(t.points_.size(), 0.0f);
    for (std::size_t i = 1; i < t.points_.size(); ++i)
        t.distances_[i] = t.distances_[i - 1] + distance(t.points_[i - 1], t.points_[i]);

    // Headings at the samples: the mean of the pieces on either side, so turns blend smoothly.
    const std::size_t m = t.points_.size();
    std::vector<Vec3> piece(m - 1);
    for (std::size_t i = 0; i + 1 < m; ++i) piece[i] = (t.points_[i + 1] - t.points_[i]).normalized();
    t.tangents_.resize(m);
    for (std::size_t i = 0; i < m; ++i) {
        bool first = i == 0, last = i + 1 == m;
        // In a loop the first and last sample both look across the seam, which gives them the same
        // heading.
        Vec3 before = first ? (loop ? piece.back() : piece.front()) : piece[i - 1];
        Vec3 after = last ? (loop ? piece.front() : piece.back()) : piece[i];
        Vec3 mean = before + after;
        // Where the path turns straight back the two directions cancel out, and the outgoing one
        // is used.
        t.tangents_[i] = mean.lengthSquared() > 1e-8f ? mean.normalized() : after;
    }
    return t;
}

float PathTrack::normalise(float distance) const {
    const float total = length();
    if (!std::isfinite(distance)) return 0.0f;
    if (!loop_) return std::clamp(distance, 0.0f, total);
    // On a loop of 100 metres, 230 becomes 30. fmod keeps the sign, so -30 stays negative and
    // needs the total added to become 70.
    float d = std::fmod(distance, total);
    return d < 0.0f ? d + total : d;
}

// The caller keeps the cursor between calls: a distance that grows steadily then needs only a few
// steps instead of a search from the start.
PathTrack::Sample PathTrack::at(float distance, std::size_t& cursor) const {
    float d = normalise(distance);
    const std::size_t last = points_.size() - 1;
    // Starts over when the distance went backwards or wrapped, or when the cursor does not fit
    // this track.
    if (cursor >= last || distances_[cursor] > d) cursor = 0;
    while (cursor + 1 < last && distances_[cursor + 1] <= d) ++cursor;
    float span = distances_[cursor + 1] - distances_[cursor];
    float f = span > 0.0f ? std::clamp((d - distances_[cursor]) / span, 0.0f, 1.0f) : 0.0f;
    Sample s;
    s.position = lerp(points_[cursor], points_[cursor + 1], f);
    Vec3 heading = lerp(tangents_[cursor], tangents_[cursor + 1], f);
    // Opposite headings can cancel halfway; the heading at the end of the piece then stands in, so
    // no zero vector is normalised.
    s.direction = heading.lengthSquared() > 1e-8f ? heading.normalized() : tangents_[cursor + 1];
    s.segment = segments_[cursor];
    return s;
}

}  // namespace mb
