#pragma once
// Base of everything the PathfindingCalculatorService steers: while enabled it is registered with
// the scene's service, which each physics step reads its position, look-ahead distance and path
// and hands back the nearest point of the path and the avangard point ahead on it. Main thread.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <span>

class PathfindingEntity : public Engine::Behaviour
{
public:
    // False and an empty view without a path; the view stays valid until the path changes.
    virtual bool GetPathPoints(std::span<const Engine::Vector3>& points) const = 0;
    virtual Engine::Vector3 GetPosition() const = 0;
    virtual Engine::Vector3 GetTarget() const = 0;
    virtual float GetTargetDistance() const = 0;
    virtual int GetPathLength() const = 0;
    virtual void OnPathfindingComplete() {}

    void SetPathfindingResults(const Engine::Vector3& nearestPoint, int nearestSegmentIndex,
                               const Engine::Vector3& avangardPoint);
    const Engine::Vector3& GetNearestPoint() const { return _nearestPoint; }
    int GetNearestSegmentIndex() const { return _nearestSegmentIndex; }
    const Engine::Vector3& GetAvangardPoint() const { return _avangardPoint; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Engine::Vector3 _nearestPoint{0.0f};
    int _nearestSegmentIndex = 0;
    Engine::Vector3 _avangardPoint{0.0f};
};
