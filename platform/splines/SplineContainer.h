#pragma once
// A scene object's splines: the knots are in the object's local space and the world-space queries go
// through its transform. Owned by its game object; main thread only.

#include "platform/splines/Spline.h"

#include "engine/core/Behaviour.h"

#include <vector>

namespace Platform
{

class SplineContainer final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    std::vector<Platform::Spline>& Splines() { return _splines; }
    const std::vector<Platform::Spline>& Splines() const { return _splines; }
    // The first spline, or null when the container holds none.
    const Platform::Spline* Spline() const { return _splines.empty() ? nullptr : &_splines.front(); }
    Platform::Spline* Spline() { return _splines.empty() ? nullptr : &_splines.front(); }
    void AddSpline(Platform::Spline spline) { _splines.push_back(std::move(spline)); }

    // World-space queries on the first spline; at the object's position (facing its forward) when there is none.
    Engine::Vector3 EvaluatePosition(float t) const;
    Engine::Vector3 EvaluateTangent(float t) const;
    // The nearest point in world space, with its t and distance.
    Platform::Spline::NearestPoint GetNearestPoint(const Engine::Vector3& worldPoint, int resolution = 4,
                                                   int iterations = 2) const;

private:
    std::vector<Platform::Spline> _splines;
};

} // namespace Platform
