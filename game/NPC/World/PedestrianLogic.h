#pragma once
// Lets a full pedestrian take the place of its stand-in: ActivateRagdoll stops the actor's spline follower,
// switches the stand-in off and the actor on. Nothing in code calls it; scene-bound events do. A scene
// component on a town pedestrian; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class DistanceCheckSystem;
class SplinePoint;

namespace Engine
{
class GameObject;
}

namespace Velmora::Actors
{
class Actor;
}

class PedestrianLogic final : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem& distanceCheckSystem) { _distanceCheckSystem = &distanceCheckSystem; }
    void Serialize(Engine::Archive& archive) override;

    void ActivateRagdoll();

private:
    Engine::Ref<Velmora::Actors::Actor> _actor;
    Engine::Ref<Engine::GameObject> _imposter;
    Engine::Ref<SplinePoint> _splinePoint;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
};
