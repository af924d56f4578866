#pragma once
// A walking actor's path and steering point: RebuildPath asks the actor's seeker for a path, kept
// after the scene's funnel modifier straightened it (a failed search keeps none); Calculate answers
// the avangard point of the steering service's last pass. The actor stands where its root transform
// (the animation root; its own transform until set) is. Main thread.

#include "Actors/Pathfinding/PathfindingEntity.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>

namespace Platform
{
class FunnelModifier;
class Path;
class RvoController;
class Seeker;
} // namespace Platform

class PathCalculator : public PathfindingEntity
{
public:
    // The platform's local-avoidance controller of the actor; not used here, switched by states.
    Engine::Ref<Platform::RvoController> rvoController;

    void Construct(Platform::FunnelModifier* funnelModifier);
    // Where the actor stands: the animation root; null goes back to this object's transform.
    void SetRoot(Engine::Transform* root);

    bool IsPathReady() const;
    // Drops any outstanding request and asks for a path from the actor to `targetPoint`;
    // onComplete runs when it arrives (also when the search failed and no path is kept).
    void RebuildPath(const Engine::Vector3& targetPoint, std::function<void()> onComplete = nullptr);
    // The avangard point with a path; the actor's position at height 0 without one.
    Engine::Vector3 Calculate(bool avoidObstacles, float deltaTime) const;

    bool GetPathPoints(std::span<const Engine::Vector3>& points) const override;
    Engine::Vector3 GetPosition() const override;
    Engine::Vector3 GetTarget() const override { return _target; }
    float GetTargetDistance() const override { return _targetDistance; }
    int GetPathLength() const override;

    static Engine::Vector3 FindNearestPointOnPath(std::span<const Engine::Vector3> points,
                                                  const Engine::Vector3& position, int& segmentIndex);
    // Clamps the walk's fraction of its last segment to 0..1.
    static Engine::Vector3 FindPointAhead(std::span<const Engine::Vector3> points, int segment,
                                          const Engine::Vector3& start, float distance);

    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void OnPathDelivered(Platform::Path& path);

    // Set in scene data; the seeker on this object when not.
    Engine::Ref<Platform::Seeker> _seeker;
    float _targetDistance = 1.0f;
    const Platform::Path* _path = nullptr;
    Engine::Vector3 _target{0.0f};
    bool _isSeekerReady = false;
    // The seeker's outstanding request is this calculator's.
    bool _awaitingDelivery = false;
    Engine::Ref<Engine::Transform> _root;
    Platform::FunnelModifier* _funnelModifier = nullptr;
    Engine::Ref<Platform::FunnelModifier> _sceneFunnel;
    std::function<void()> _onComplete;
};
