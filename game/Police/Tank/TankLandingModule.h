#pragma once
// The tank's fall from the helicopter: Drop steers the falling body over its landing target (target matching)
// until a contact close to the target's height lands it, with dust, a thump and a short tween onto the target;
// a fall without a target breaks the tank up at the first contact. A knocked-out tank that falls comes to rest
// at its first contact, so the next delivery can drop it again. On the tank template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GameSystems/AudioManager/Sound.h"
#include "Player/HitReciever/HitParams.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace Engine
{
class Collision;
class ParticleSystem;
class Transform;
} // namespace Engine
namespace Velmora::Actors
{
class CollisionModule;
class StateMachineModule;
} // namespace Velmora::Actors
namespace Velmora::Audio
{
class AudioManager;
}
class TankHealthModule;
class TankReferencesModule;
class TargetMatching;

class TankLandingModule final : public Velmora::Actors::ActorModuleOf<TankLandingModule>
{
public:
    void Construct(Velmora::Actors::CollisionModule& collisionModule, TankReferencesModule& references,
                   TankHealthModule& health, Velmora::Actors::StateMachineModule& stateMachine,
                   Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void InitializeModule() override {}
    void OnEnable() override;
    void OnDisable() override;

    // Falls towards `target`, or aimlessly with none; only a tank that is not falling already reacts.
    void Drop(Engine::Transform* target);
    void DisableTargetMatching();
    void ResetTweener();
    // Not falling: standing, or hanging under the helicopter.
    bool IsLanded() const { return _isLanded; }
    Engine::Transform* Target() const;

    void OnCollisionEnterAction(const Engine::Collision& collision);

private:
    void Land(const Engine::Transform& target);
    void ApplyRestingDrag();

    float _landingHeight = 0.5f; // metres above the target a contact still lands the tank
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Engine::Ref<TargetMatching> _targetMatching;
    Velmora::Audio::SoundPtr _hitSound;
    HitParams _emptyHitParams;
    Engine::Sequence _tweener;
    bool _isLanded = true;

    Velmora::Actors::CollisionModule* _collisionModule = nullptr;
    TankReferencesModule* _references = nullptr;
    TankHealthModule* _health = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachine = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _collisionConnection;
};
