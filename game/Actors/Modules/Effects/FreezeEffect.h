#pragma once
// A frost hit: the actor changes to the frozen state (a helicopter SWAT actor is knocked out instead),
// takes an icy look in its own skin, hair and eye colours and its animation slows to a stop; when the
// effect's duration has passed since the last frost hit it thaws back to its own look and, still frozen,
// flees or fights by its character. Main thread only.

#include "Actors/Modules/Effects/ActorEffect.h"

#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Sequence.h"

#include <memory>
#include <unordered_set>

namespace Engine
{
class Material;
}
class IReactionSensor;

namespace Velmora::Zoo::Actors
{
class ActorPersonality;
}

namespace Velmora::Actors
{
class ActorKnockoutState;
class ActorSkinModule;
class AnimatorModule;
class HealthModule;
class StateMachineModule;
} // namespace Velmora::Actors

class FreezeEffect final : public ActorEffectOf<FreezeEffect>
{
public:
    // Seconds the animation takes to stop (and to start again), and the icy look to come in (and go).
    static constexpr float SpeedSeconds = 0.25f;
    static constexpr float LookSeconds = 1.0f;
    static const int FrozeLerpValueHash;

    // The sensor is optional: an actor without one thaws without reacting.
    void Construct(Velmora::Actors::HealthModule& healthModule, Velmora::Actors::StateMachineModule& stateMachine,
                   Velmora::Zoo::Actors::ActorPersonality* personality, Velmora::Actors::AnimatorModule& animatorModule,
                   IReactionSensor* pedestrianSensor, Velmora::Actors::ActorSkinModule* skinModule);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void StartEffect(const HitParams& hit) override;
    void StopEffect() override;
    void UpdateEffect(float deltaTime) override;

    const std::shared_ptr<Engine::Material>& FrozenMaterial() const { return _frozenMaterial; }
    bool IsFreezing() const { return _freezeSequence.IsActive(); }
    bool IsThawing() const { return _unfreezeSequence.IsActive(); }
    const std::unordered_set<int>& BlockingStates() const { return _blockingStates; }

private:
    void SetupMaterial();
    void SetAnimatorSpeed(float speed);
    void SetLook(const std::shared_ptr<Engine::Material>& material);

    Engine::AssetPath _frozenMaterialPath;
    std::shared_ptr<Engine::Material> _frozenMaterial;
    Engine::Ref<Velmora::Actors::ActorKnockoutState> _knockoutState;
    bool _isMaterialSetup = false;
    bool _holdsMerge = false;
    Engine::Sequence _freezeSequence;
    Engine::Sequence _unfreezeSequence;
    std::unordered_set<int> _blockingStates;

    Velmora::Actors::HealthModule* _healthModule = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachine = nullptr;
    Velmora::Zoo::Actors::ActorPersonality* _personality = nullptr;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    IReactionSensor* _pedestrianSensor = nullptr;
    Velmora::Actors::ActorSkinModule* _skinModule = nullptr;
};
