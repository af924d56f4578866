#pragma once
// Balloon hits on an actor: each ties a pooled balloon of the hit's colour to the ragdoll's root bone, up to
// a limit (a further hit pops the oldest), knocks the actor out and lifts its limp body, faster the more
// balloons it carries, until they pop or their time is up. Lives with the balloons, above the actor floor;
// the actor's EffectsModule starts and ticks it. Main thread only.

#include "Actors/Modules/Effects/ActorEffect.h"
#include "Weapons/Balloons/BalloonInfo.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class BalloonObjectPool;
class ObjectPoolMaster;
class RagdollModule;

namespace Velmora::Actors
{
class ActorKnockoutState;
class HealthModule;
} // namespace Velmora::Actors

class BalloonEffect final : public ActorEffectOf<BalloonEffect>
{
public:
    // The pool registry is optional: without it no balloon is tied.
    void Construct(Velmora::Actors::HealthModule& healthModule, RagdollModule& ragdollModule,
                   ObjectPoolMaster* poolMaster);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void StartEffect(const HitParams& hit) override;
    void StopEffect() override;
    void UpdateEffect(float deltaTime) override;
    void OnBalloonDeactivated();

    int BalloonCount() const { return static_cast<int>(_balloonInfos.size()); }
    // Oldest first.
    std::vector<ActorBalloon*> TiedBalloons() const;

private:
    struct TiedBalloon
    {
        BalloonInfo Info;
        Engine::ScopedConnection Listener;
    };

    BalloonObjectPool* Pool();
    void RemoveAt(size_t index);

    int _maxNum = 3;
    Engine::Ref<Velmora::Actors::ActorKnockoutState> _knockoutState;
    // Upward velocity gained per second by the root bone, by number of balloons tied (entry n-1 for n).
    std::vector<float> _elevationForces{0.0f, 0.0f, 0.0f};
    std::vector<TiedBalloon> _balloonInfos;

    Velmora::Actors::HealthModule* _healthModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    ObjectPoolMaster* _poolMaster = nullptr;
    Engine::Ref<BalloonObjectPool> _balloonObjectPool;
};
