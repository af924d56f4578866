#pragma once
// Moves a 3-vector from where it is through a list of waypoints at constant speed, along straight segments
// or a Catmull-Rom curve through the points. Curve lengths are measured with `resolution` samples per
// segment. Owned like any TweenCore; main thread only.

#include "engine/tween/TweenEnums.h"
#include "engine/tween/Vector3ShapeTween.h"

#include <vector>

namespace Engine
{

class PathTween final : public Vector3ShapeTween
{
public:
    PathTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
              std::vector<Vector3> waypoints, float duration, PathType type, int resolution);

protected:
    void PrepareShape(const Vector3& start) override;
    Vector3 Shape(float t) const override;

private:
    struct Sample
    {
        float distance; // metres along the path from the start
        int segment;
        float u; // 0..1 within the segment
    };

    Vector3 PointOnSegment(int segment, float u) const;

    std::vector<Vector3> _waypointSettings; // as given: absolute, or offsets from the start when relative
    PathType _type;
    int _resolution;
    std::vector<Vector3> _points; // the start, then the waypoints
    std::vector<Sample> _samples;
};

} // namespace Engine
