#pragma once
// An actor's place on a pavement spline: takes the spline and start offset the traffic controller hands it,
// draws the actor's own sideways offset once, switches the actor's follower on and off for the walking and
// riding states and finds points of the spline near the actor for rejoining it. An actor module; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace Platform
{
class Spline;
class SplineContainer;
} // namespace Platform

namespace Engine
{
class Component;
class Transform;
} // namespace Engine

namespace Velmora::Actors
{
class AnimatorModule;
}

class SplinePoint;

class SplineModule final : public Velmora::Actors::ActorModuleOf<SplineModule>
{
public:
    void Construct(Velmora::Actors::AnimatorModule& animatorModule) { _animatorModule = &animatorModule; }
    void Serialize(Engine::Archive& archive) override;
    // Without a follower set in the scene, the one on the module's own object.
    void Awake() override;
    void InitializeModule() override {}

    // `offset` is a fraction of the container's first spline. `trafficController` is the component that handed out
    // the place (the town's traffic controller); its transform is kept for the riders.
    void InitializeSpline(Engine::Component& trafficController, Platform::SplineContainer& container, float offset);
    void InitializeXOffset();
    void ReinitializeSpline(float offset);

    // Registers the follower (unless it is) and enables it; Deactivate keeps its times and disables it.
    void Activate();
    void Deactivate();

    bool IsInitialized() const { return _isInitialized; }
    // Counts as initialised once a state has put the follower on the spline itself.
    void MarkInitialized() { _isInitialized = true; }
    bool IsValid() const;
    Engine::Vector3 Position() const;
    Engine::Quaternion Rotation() const;
    void GetTargetTransform(Engine::Vector3& position, Engine::Quaternion& rotation) const;
    float LastNormalizedTime() const;
    float XAxisOffset() const { return _xAxisOffset; }
    SplinePoint* Point() const { return _splinePoint.Get(); }
    Platform::SplineContainer* Container() const { return _splineContainer.Get(); }
    Engine::Transform* TrafficControllerTransform() const { return _trafficControllerTransform.Get(); }

    struct ClosestPoint
    {
        // World space; the rotation faces along the spline with world up.
        Engine::Vector3 Position{0.0f};
        Engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The spline parameter, usable as the follower's start offset.
        float T = 0.0f;
    };
    // The point nearest a random spot within `randomRadius` metres of the actor, moved sideways by the
    // actor's offset. Without a spline: the actor's own pose and t 0.
    ClosestPoint GetClosestPointOnSpline(float randomRadius) const;
    // The point nearest the actor itself, with no random or sideways offset.
    ClosestPoint GetClosestPointOnSpline() const;

    // The t of the closest of 101 evenly spaced samples of `spline` (in its own frame) to `position`.
    static float GetNearestTime(const Platform::Spline& spline, const Engine::Vector3& position);

private:
    Engine::Vector3 ActorPosition() const;
    ClosestPoint Closest(const Engine::Vector3& around, float xOffset) const;

    Engine::Ref<Platform::SplineContainer> _splineContainer;
    Engine::Ref<SplinePoint> _splinePoint;
    // Metres, the range the sideways offset is drawn from.
    Engine::Vector2 _xAxisOffsetRnd{-0.25f, 0.25f};
    float _xAxisOffset = 0.0f;
    bool _isXAxisOffsetInitialized = false;
    bool _isInitialized = false;
    Engine::Ref<Engine::Transform> _trafficControllerTransform;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
};
