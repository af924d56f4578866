#pragma once
// One piece of a shell egg: kinematic until a paw hit of the right strength knocks it off (or the shell bursts),
// then loose under physics, for good. Scene component on the piece; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
}

class EggBreakPart final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    // Knocks the piece off with a velocity change of `impulse` x the multiplier; raises OnBreak(pos) once.
    void Break(const Engine::Vector3& pos, const Engine::Vector3& impulse);
    // Whether a hit of this impulse length, by an object on this layer, knocks the piece off now.
    bool TakesHit(float impulseLength, int layer) const;

    bool IsBroken() const { return _isBroken; }

    bool CanBreak = false;
    // The hit point.
    Engine::Event<const Engine::Vector3&> OnBreak;

private:
    bool _isBroken = false;
    Engine::Ref<Engine::Rigidbody> _rb;
    float _impulseMultiplier = 1.0f;
    // Collision impulse lengths (newton seconds) that knock the piece off, both included.
    float _minImpulse = 0.25f;
    float _maxImpulse = 0.5f;
    int _handLayerMask = 0;
};
