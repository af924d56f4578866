#pragma once
// The impact base of pickups: a collision whose impulse is above the threshold raises Hit, at most once per
// 0.2 s of game time, and while the object is held pushes its body back at the contact by the impulse times
// the feedback factor, so a held object bounces off what it strikes. Main thread, after the physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Collision;
class Rigidbody;
class ArticulationBody;
} // namespace Engine

class HitImpactBase : public Engine::Behaviour
{
public:
    Engine::Event<const Engine::Collision&> Hit;

    void Serialize(Engine::Archive& archive) override;

protected:
    // The flags say whether the left and the right paw hold the object.
    void DoHit(const Engine::Collision& collision, bool feedbackLeft, bool feedbackRight);

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::ArticulationBody> _articulationBody;
    float _hitImpulseThreshold = 1.0f;
    float _hitFeedbackFactor = 1.0f;

private:
    float _lastHitTime = 0.0f;
};
