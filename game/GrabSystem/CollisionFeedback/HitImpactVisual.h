#pragma once
// Plays a burst of particles where a pickup strikes something, sized by the blow: each Hit of the impact
// component puts the particle system at the contact, facing along its normal, and bursts it. A component on
// the pickup, its particle system at the scene root; main thread, after the physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Collision;
class ParticleSystem;
} // namespace Engine
class HitImpactBase;

class HitImpactVisual final : public Engine::Behaviour
{
public:
    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void OnHit(const Engine::Collision& collision);

    Engine::Ref<HitImpactBase> _hitImpactComponent;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    // Particles per 10 units of impulse.
    int _count = 30;
    Engine::ScopedConnection _hitConnection;
};
