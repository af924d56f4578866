/*
 * Moves along a path at even speed by measuring it first. PrepareShape builds the points and a
 * table of cumulative distances; Shape looks up the wanted distance there and turns it back into a
 * segment and u for PointOnSegment. Shape therefore relies on PrepareShape having run.
 */
#include "engine/tween/PathTween.h"

#include "engine/math/Mathf.h"

#include <algorithm>

namespace Engine
{

PathTween::PathTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     std::vector<Vector3> waypoints, float duration, PathType type, int resolution)
    : Vector3ShapeTween(manager, std::move(getter), std::move(setter), duration),
      _waypointSettings(std::move(waypoints)), _type(type), _resolution(std::max(1, resolution))
{
}

Vector3 PathTween::PointOnSegment(int segment, float u) const
{
    const int last = static_cast<int>(_points.size()) - 1;
    const Vector3& p1 = _points[static_cast<size_t>(segment)];
    const Vector3& p2 = _points[static_cast<size_t>(std::min(segment + 1, last))];
    if (_type == PathType::Linear)
        return LerpUnclamped(p1, p2, u);
    // The end points are repeated as their own outer control points.
    const Vector3& p0 = _points[static_cast<size_t>(std::max(segment - 1, 0))];
    const Vector3& p3 = _points[static_cast<size_t>(std::min(segment + 2, last))];
    float u2 = u * u;
    float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

void PathTween::PrepareShape(const Vector3& start)
{
    // Both lists are rebuilt from empty, so preparing again from another start leaves no old
    // points or samples behind.
    _points.clear();
    _points.push_back(start);
    for (const Vector3& waypoint : _waypointSettings)
        _points.push_back(IsRelative() ? start + waypoint : waypoint);

    _samples.clear();
    _samples.push_back({0.0f, 0, 0.0f});
    const int segments = static_cast<int>(_points.size()) - 1;
    // On a straight segment distance grows evenly with u, so one sample at its end is enough.
    const int steps = _type == PathType::Linear ? 1 : _resolution;
    float distance = 0.0f;
    Vector3 previous = start;
    for (int segment = 0; segment < segments; ++segment)
    {
        for (int step = 1; step <= steps; ++step)
        {
            float u = static_cast<float>(step) / static_cast<float>(steps);
            Vector3 point = PointOnSegment(segment, u);
            distance += Distance(previous, point);
            previous = point;
            _samples.push_back({distance, segment, u});
        }
    }
}

Vector3 PathTween::Shape(float t) const
{
    // With no waypoints, or with all points in one place, there is no length to divide up, so the
    // last point is the answer.
    if (_samples.size() < 2 || _samples.back().distance <= 0.0f)
        return _points.empty() ? Vector3(0.0f) : _points.back();
    t = Mathf::Clamp01(t);
    float wanted = t * _samples.back().distance;
    // The search skips the first sample so that the one before the result always exists.
    auto after = std::lower_bound(_samples.begin() + 1, _samples.end(), wanted,
                                  [](const Sample& s, float d) { return s.distance < d; });
    if (after == _samples.end())
        return _points.back();
    const Sample& b = *after;
    const Sample& a = *(after - 1);
    float span = b.distance - a.distance;
    float fraction = span > 0.0f ? (wanted - a.distance) / span : 1.0f;
    // When a belongs to the previous segment, its u of 1 is the same place as u = 0 here. With b.u
    // = 0.25 and fraction 0.5 the result is 0.125; starting from a.u would give 0.625.
    float uStart = a.segment == b.segment ? a.u : 0.0f;
    return PointOnSegment(b.segment, uStart + (b.u - uStart) * fraction);
}

} // namespace Engine
